// Symmetry and transitivity, and reduction to normal form.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "demcheck.h"
#include "memo.h"

static struct memo context_memo;

static struct dem *L(struct dem *x) {
  return lr(0, x);
}
static struct dem *R(struct dem *x) {
  return lr(1, x);
}

int atom(struct dem *d) {
  if (d == nullptr) return 1;
#ifndef DEMCHECK0
  if (d->_node == node_apsubstr) return 0;
#endif
  return d->_node == node_apsubst ? 0 : 1;
}

struct dem *transym1(struct dem *ab, struct dem *ac) {
  return mkdem(node_transym, 0, nullptr, ab, ac);
}

struct dem *sym(struct dem *ab) {
  return transym1(R(ab), ab);
}

struct dem *trans(struct dem *ab, struct dem *bc) {
  struct dem *cb = sym(bc);
  return transym1(ab, cb);
}

struct dem *red(struct dem *x) {
  return red1(x, 1);
}

struct dem *red1(struct dem *x, int red_arg) {
  if (red_arg != 0 && red_arg != 1) {
    std::printf(" ERROR %d ", red_arg);
    red_arg = 1;
  }
  if (x == nullptr) return nullptr;
  if (used == nullptr && x->_red[red_arg] != nullptr) return x->_red[red_arg];
  enter();
  // A reduction in a rewrite context is not kept with the node, only for
  // the length of the outermost reduction.
  memo_begin(context_memo);
  struct dem *d;
  if (used == nullptr) {
    d = red2(x, red_arg);
    x->_red[red_arg] = d;
  } else if (!memo_known(context_memo, x, red_arg, used, &d)) {
    d = memo_keep(context_memo, x, red_arg, used, red2(x, red_arg));
  }
  memo_end(context_memo);
  leave();
  return d;
}

struct dem *red2(struct dem *x, int red_arg) {
  enter();
  struct dem *t1 = red3(x, red_arg);
  for (;;) {
    struct dem *t2 = red3(R(t1), red_arg);
    if (L(t2) == R(t2)) break;
    struct dem *t4 = trans(t1, t2);
    if (L(t4) != L(t1)) break;
    t1 = t4;
  }
  leave();
  return t1;
}

static struct dem *red3_(struct dem *x, int red_arg) {
  if (used != nullptr && L(used) == x) return used;
  if (atom(x)) return x;
  struct dem *f = x->_subdem[0];
  struct dem *a = x->_subdem[1];
  if (f != nullptr && f->_node == node_lambda) {
    return mkdem(node_subst, 0, nullptr, f->_subdem[0], a);
  }
  if (used == nullptr && atom(f)) {
    return mkdem(node_apsubst, 0, nullptr, f, red_arg ? red1(a, red_arg) : a);
  }
  struct dem *t1 = red1(f, red_arg);
  struct dem *t2 = red_arg ? red1(a, red_arg) : a;
  struct dem *t = mkdem(node_apsubst, 0, nullptr, t1, t2);
  if (L(t) == R(t)) return t;
  struct dem *t4 = red1(R(t), red_arg);
  if (L(t4) == R(t4)) return t;
  return trans(t, t4);
}

struct dem *red3(struct dem *x, int red_arg) {
  enter();
  struct dem *d = red3_(x, red_arg);
  leave();
  return d;
}

struct dem *reduc(struct dem *ab, int red_arg) {
  if (ab == nullptr) return nullptr;
  struct dem *ac = red1(L(ab), red_arg);
  struct dem *bd = red1(R(ab), red_arg);
  struct dem *cb = mkdem(node_ltransym, 0, nullptr, ac, ab);
  return trans(cb, bd);
}

// Right sides are taken until one comes back: a node that is its own right
// side, or the first node of a cycle (x -> y -> x) met a second time. The
// marks are local, since a right side may read a demonstration that holds
// another &*.
struct dem *loop_right(struct dem *d) {
  constexpr int bits = 64;
  std::uint64_t seen[(pool_size + bits - 1) / bits] = {};
  for (;;) {
    // Every node lives in the pool; its place there is its number.
    auto base = reinterpret_cast<std::uintptr_t>(_memory.dems);
    auto at = reinterpret_cast<std::uintptr_t>(d);
    if (d != nullptr && at >= base && at < base + sizeof _memory.dems) {
      std::size_t i = (at - base) / sizeof(struct dem);
      std::uint64_t bit = std::uint64_t{1} << (i % bits);
      if (seen[i / bits] & bit) return d;
      seen[i / bits] |= bit;
    }
    struct dem *r = R(d);
    if (r == d) return d;
    d = r;
  }
}
