// The equation that every node proves: its left side and its right side.
#include <cstdio>
#include <cstring>

#include "demcheck.h"
#include "memo.h"

namespace {

struct dem *app(struct dem *a, struct dem *b) {
  return mkdem(node_apsubst, 0, nullptr, a, b);
}

bool is(struct dem *d, enum node kind) {
  return d != nullptr && d->_node == kind;
}

bool bears(struct dem *d, const char *name) {
  return d != nullptr && d->_name != nullptr && std::strcmp(d->_name, name) == 0;
}

// Special-name steps are not cached; within one outermost request for a
// side, one computed while side_changes stayed is remembered here.
struct memo special_memo;

// The special names of the application rule: true, with side r of d in
// *s, when the function part of d is one of them.
bool special(int r, struct dem *d, struct dem **s) {
  struct dem *f = d->_subdem[0];
  struct dem *a = d->_subdem[1];
  if (bears(f, "*sym")) {
    *s = lr(1 - r, a);
  } else if (bears(f, "*<")) {
    *s = L(a);
  } else if (bears(f, "*>")) {
    *s = R(a);
  } else if (is(f, node_apsubst) && bears(f->_subdem[0], "*/<")) {
    struct dem *p = f->_subdem[1];
    struct dem *lp = L(p);
    if (lp != L(a)) {
      *s = d;
    } else {
      *s = r == 0 ? R(p) : R(a);
    }
  } else {
    return false;
  }
  return true;
}

// Side r of an application of f to a. Sets *keep to false when the result
// must not be cached: the steps of the special names are computed afresh at
// every request.
struct dem *application(int r, struct dem *d, bool *keep) {
  struct dem *s;
  if (LATER_BUILD && special(r, d, &s)) {
    *keep = false;
    return s;
  }
  struct dem *f = d->_subdem[0];
  struct dem *a = d->_subdem[1];
  struct dem *F = R(f);
  struct dem *A = R(a);
  if (r == 1 && is(F, node_top) && is(F->_subdem[0], node_lambda)) {
    return mkdem(node_top, 0, nullptr, subst(0, F->_subdem[0]->_subdem[0], A), nullptr);
  }
  if (r == 1 && is(F, node_lambda)) return subst(0, F->_subdem[0], A);
  struct dem *sf = lr(r, f);
  struct dem *sa = lr(r, a);
  return app(sf, sa);
}

struct dem *side(int r, struct dem *d, bool *keep) {
  struct dem *p = d->_subdem[0];
  struct dem *q = d->_subdem[1];
  switch (d->_node) {
    case node_ap1: {
      struct dem *sa = lr(r, q);
      struct dem *sf = lr(r, p);
      return app(sf, sa);
    }
    case node_transym:
    case node_rtransym: {
      struct dem *rp = R(p);
      if (rp != R(q)) return d;
      return L(r == 0 ? p : q);
    }
    case node_ltransym: {
      struct dem *lp = L(p);
      if (lp != L(q)) return d;
      return R(r == 0 ? p : q);
    }
    case node_symbol:
    case node_var:
    case node_instr: return d;
    case node_lambda: return mkdem(node_lambda, 0, nullptr, lr(r, p), nullptr);
    case node_subst:
      if (r == 0) return app(mkdem(node_lambda, 0, nullptr, p, nullptr), q);
      return subst(0, p, q);
    case node_apsubst:
    case node_apsubstr: return application(r, d, keep);
    case node_substlr: {
      struct dem *lp = L(p);
      struct dem *llp = L(lp);
      lp = L(p);
      if (llp != lp) return p;
      return r == 0 ? R(lp) : R(p);
    }
    case node_axiom: return r == 0 ? p : q;
    case node_top: return mkdem(node_top, 0, nullptr, lr(r, p), nullptr);
    case node_left:
      if (r == 0) return mkdem(node_left, 0, nullptr, L(p), nullptr);
      return L(R(p));
    case node_right:
      if (r == 0) return mkdem(node_right, 0, nullptr, L(p), nullptr);
      return R(R(p));
    case node_refl: return p;
    case node_Refl: return r == 0 ? L(L(p)) : R(R(p));
    default:  // node_read, node_int and anything else go to the extension hook
      *keep = false;
      return ext(d->_node, OP_LR, d, r);
  }
}

// Stands in a cache for a side that was computed and is missing, so that
// it is not computed again: nested nodes with missing sides would otherwise
// take time exponential in their depth.
struct dem no_side;

}  // namespace

unsigned long side_changes = 0;

// A side may be a newer node than d, whose sides are taken in turn, so the
// pool does not bound the depth of these calls: the count of enter, in
// memo_open, does.
struct dem *lr1(int r, struct dem *d, int flag_exec) {
  if (d == nullptr) return nullptr;  // a missing demonstration has no side
  if (d->_lr[r] == &no_side) return nullptr;
  if (d->_lr[r] != nullptr) return d->_lr[r];
  struct dem *s = nullptr;
  bool again = false;  // a side not cached, the same if computed again
  if (!memo_open(special_memo, d, r, nullptr, &s)) {
    unsigned long before = side_changes;
    if (r == 1 && flag_exec != 0) s = exec(d);
    if (s == nullptr) {
      bool keep = true;
      s = side(r, d, &keep);
      if (keep) d->_lr[r] = s != nullptr ? s : &no_side;
      again = !keep && side_changes == before;
    }
  }
  return memo_close(special_memo, d, r, nullptr, s, again);
}

struct dem *lr(int r, struct dem *d) {
  return lr1(r, d, 0);
}

struct dem *lr_noexec(int r, struct dem *d) {
  return lr1(r, d, 0);
}

struct dem *ext(enum node node, int op, struct dem *d, int r) {
  if (node == node_read) {
    if (op == OP_PRINT) {
      std::fputs("?", stdout);
      return d;
    }
    if (op == OP_LR) return r == 0 ? d : read_for_side();
  }
  return d;
}

struct dem *read_for_side() {
  side_changes++;  // before the reading, which may define names in turn
  return _read_dem(&_memory);
}

// ---- The instruction executor. Nothing switches it on: lr and lr_noexec
// both pass 0 to lr1, so an instruction word proves itself = itself.

namespace {

struct dem *top(struct dem *k) {
  return mkdem(node_top, 0, nullptr, k, nullptr);
}
struct dem *integer(int v) {
  return mkdem(node_int, v, nullptr, nullptr, nullptr);
}

// The node reached from d by following the function part n times, or null.
struct dem *spine(struct dem *d, int n) {
  while (d != nullptr && n > 0) {
    d = d->_subdem[0];
    n--;
  }
  return d;
}

// The argument part of the node at depth n, or null.
struct dem *arg(struct dem *d, int n) {
  struct dem *s = spine(d, n);
  return s == nullptr ? nullptr : s->_subdem[1];
}

bool is_word(struct dem *d, int word) {
  return is(d, node_instr) && d->_level == word;
}

bool is_top_word(struct dem *d, int word) {
  return is(d, node_top) && is_word(d->_subdem[0], word);
}

struct dem *run_instr(struct dem *d) {
  if (is_word(spine(d, 3), w_plus)) {
    struct dem *x = arg(d, 1), *y = arg(d, 0);
    if (is(x, node_int) && is(y, node_int)) return app(arg(d, 2), integer(x->_level + y->_level));
  }
  if (is_top_word(spine(d, 3), w_tplus)) {
    struct dem *x = arg(d, 1), *y = arg(d, 0);
    if (is(x, node_int) && is(y, node_int)) {
      return app(top(arg(d, 2)), integer(x->_level + y->_level));
    }
  }
  if (is_word(spine(d, 2), w_minus)) {
    struct dem *x = arg(d, 0);
    if (is(x, node_int)) return app(arg(d, 1), integer(-x->_level));
  }
  if (is_word(spine(d, 2), w_node)) {
    struct dem *x = arg(d, 0);
    if (x != nullptr) return app(arg(d, 1), integer(x->_node));
  }
  if (is_word(spine(d, 3), w_subdem)) {
    struct dem *i = arg(d, 1), *x = arg(d, 0);
    if (i != nullptr && x != nullptr && (i->_level == 0 || i->_level == 1)) {
      return app(arg(d, 2), x->_subdem[i->_level]);
    }
  }
  if (is_word(spine(d, 4), w_posp)) {
    struct dem *i = arg(d, 2);
    if (is(i, node_int)) return app(arg(d, 3), i->_level >= 0 ? arg(d, 1) : arg(d, 0));
  }
  if (is_word(spine(d, 5), w_eq)) {
    struct dem *k = arg(d, 4);
    return app(k, arg(d, 3) == arg(d, 2) ? arg(d, 1) : arg(d, 0));
  }
  if (is_word(spine(d, 3), w_lr)) {
    struct dem *i = arg(d, 1);
    if (is(i, node_int) && (i->_level == 0 || i->_level == 1)) {
      return app(arg(d, 2), lr(i->_level, arg(d, 0)));
    }
  }
  if (is_top_word(spine(d, 1), w_read)) return app(top(arg(d, 0)), read_for_side());
  if (is_top_word(spine(d, 2), w_print)) {
    print(arg(d, 0));
    return top(arg(d, 1));
  }
  return nullptr;
}

}  // namespace

struct dem *exec(struct dem *d) {
  if (d == nullptr) return nullptr;
  if (d->_exec != nullptr) return d->_exec;
  if (is(d, node_top) && is(d->_subdem[0], node_apsubst)) {
    struct dem *f = d->_subdem[0]->_subdem[0];
    return app(top(f), d->_subdem[0]->_subdem[1]);
  }
  d->_exec = run_instr(d);
  return d->_exec;
}
