// Symmetry and transitivity, and reduction to normal form.
#include <cstdint>
#include <cstdio>

#include "demcheck.h"
#include "memo.h"

namespace {

struct memo context_memo;  // reductions within a rewrite context

}  // namespace

int atom(struct dem *d) {
  return is_application(d) ? 0 : 1;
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

// Reduction calls itself on parts and on right sides, which may be newer
// nodes, so the pool does not bound its depth: the count of enter does.
//
// Within a rewrite context nothing is taken from or kept in the caches: a
// reduction met again there is done again, and a `?` in it is read again.
// Done again while nothing was read and no name changed, it would only
// find the nodes made the first time, so the result is remembered for that
// long (memo.h); a shared term then takes time linear in its depth.
struct dem *red1(struct dem *x, int red_arg) {
  if (red_arg != 0 && red_arg != 1) {
    std::printf(" ERROR %d ", red_arg);
    red_arg = 1;
  }
  if (x == nullptr) return nullptr;
  if (used == nullptr) {
    if (x->_red[red_arg] != nullptr) return x->_red[red_arg];
    enter();
    x->_red[red_arg] = red2(x, red_arg);
    leave();
    return x->_red[red_arg];
  }
  struct dem *d;
  if (memo_open(context_memo, x, red_arg, used, &d)) {
    return memo_close(context_memo, x, red_arg, used, d);
  }
  unsigned long before = side_changes;
  d = red2(x, red_arg);
  return memo_close(context_memo, x, red_arg, used, d, side_changes == before);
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

namespace {

struct dem *red3_(struct dem *x, int red_arg) {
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

}  // namespace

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
// side, or the first node of a cycle (x -> y -> x) met a second time. A
// right side that read input (the right side of `?` is read afresh at every
// request) forgets the nodes met before it: only a cycle whose steps read
// nothing comes round for ever. The marks are local, since a right side may
// read a demonstration that holds another &*.
struct dem *loop_right(struct dem *d) {
  constexpr int BITS = 64;
  std::uint64_t seen[(POOL_SIZE + BITS - 1) / BITS] = {};
  for (;;) {
    int i = position_of(&_memory, d);
    if (i >= 0) {
      std::uint64_t bit = std::uint64_t{1} << (i % BITS);
      if (seen[i / BITS] & bit) return d;
      seen[i / BITS] |= bit;
    }
    unsigned long before = side_changes;
    struct dem *r = R(d);
    if (r == d) return d;
    if (side_changes != before) {
      for (auto &word : seen) word = 0;
    }
    d = r;
  }
}
