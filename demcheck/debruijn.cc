// De Bruijn operations: renumbering, substitution and abstraction of a name.
//
// Each walks the parts of one term, which are older than the term, so its
// depth of calls is bounded by the pool; enter counts the calls all the
// same. A part met again at the same level is not walked again (memo.h).
#include "demcheck.h"
#include "memo.h"

namespace {

struct memo shift_memo, subst_memo, dbname_memo;

struct dem *shift_(int m, int n, struct dem *x) {
  if (x == nullptr) return nullptr;
  switch (x->_node) {
    case node_var:
      if (x->_level >= m) return mkdem(node_var, x->_level + n, nullptr, nullptr, nullptr);
      return x;
    case node_lambda:
      return mkdem(node_lambda, 0, nullptr, shift(m + 1, n, x->_subdem[0]), nullptr);
    case node_symbol: return mkdem(node_symbol, x->_level, x->_name, nullptr, nullptr);
    default: {
      struct dem *b = shift(m, n, x->_subdem[1]);
      struct dem *a = shift(m, n, x->_subdem[0]);
      return mkdem(x->_node, x->_level, nullptr, a, b);
    }
  }
}

struct dem *dbname_(int n, struct dem *x, struct dem *y) {
  if (y == nullptr) return nullptr;
  if (y == x) return mkdem(node_var, n, nullptr, nullptr, nullptr);
  if (is_application(y)) {
    struct dem *b = DBname(n, x, y->_subdem[1]);
    struct dem *a = DBname(n, x, y->_subdem[0]);
    return mkdem(y->_node, 0, nullptr, a, b);
  }
  if (y->_node == node_lambda) {
    return mkdem(node_lambda, 0, nullptr, DBname(n + 1, x, y->_subdem[0]), nullptr);
  }
  // The name goes with the request: a named node comes back as the oldest
  // node bearing its name.
  struct dem *b = DBname(n, x, y->_subdem[1]);
  struct dem *a = DBname(n, x, y->_subdem[0]);
  return mkdem(y->_node, y->_level, y->_name, a, b);
}

}  // namespace

// Within one outermost call the amount n is fixed, so the cut-off m and
// the node give the result.
struct dem *shift(int m, int n, struct dem *x) {
  struct dem *d;
  if (!memo_open(shift_memo, x, m, nullptr, &d)) d = shift_(m, n, x);
  return memo_close(shift_memo, x, m, nullptr, d);
}

struct dem *subst1(int n, struct dem *y, struct dem *z) {
  if (y == nullptr) return nullptr;
  if (y->_node == node_var) {
    int k = y->_level;
    if (k == n) return z;
    if (k > n) return mkdem(node_var, k - 1, nullptr, nullptr, nullptr);
    return y;
  }
  if (is_application(y)) {
    struct dem *b = subst(n, y->_subdem[1], z);
    struct dem *a = subst(n, y->_subdem[0], z);
    return mkdem(y->_node, 0, nullptr, a, b);
  }
  if (y->_node == node_lambda) {
    return mkdem(node_lambda, 0, nullptr, subst(n + 1, y->_subdem[0], shift(0, 1, z)), nullptr);
  }
  if (y->_node == node_symbol) return y;
  struct dem *a = subst(n, y->_subdem[0], z);
  struct dem *b = subst(n, y->_subdem[1], z);
  return mkdem(y->_node, y->_level, nullptr, a, b);
}

// Within one outermost call the term put in at level n is the outer one
// raised n levels, so the level and the node give the result.
struct dem *subst(int n, struct dem *y, struct dem *z) {
  struct dem *d;
  if (!memo_open(subst_memo, y, n, nullptr, &d)) d = subst1(n, y, z);
  return memo_close(subst_memo, y, n, nullptr, d);
}

// Within one outermost call the node x is fixed.
struct dem *DBname(int n, struct dem *x, struct dem *y) {
  struct dem *d;
  if (!memo_open(dbname_memo, y, n, nullptr, &d)) d = dbname_(n, x, y);
  return memo_close(dbname_memo, y, n, nullptr, d);
}

struct dem *vlambda(struct dem *x, struct dem *y) {
  return mkdem(node_lambda, 0, nullptr, DBname(0, x, y), nullptr);
}
