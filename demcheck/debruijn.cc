// De Bruijn operations: renumbering, substitution and abstraction of a name.
#include "demcheck.h"
#include "memo.h"

static struct memo shift_memo, subst_memo, dbname_memo;

static bool is_application(struct dem *d) {
#ifndef DEMCHECK0
  if (d->_node == node_apsubstr) return true;
#endif
  return d->_node == node_apsubst;
}

static struct dem *shift_(int m, int n, struct dem *x) {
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

struct dem *shift(int m, int n, struct dem *x) {
  enter();
  memo_begin(shift_memo);
  struct dem *d;
  if (!memo_known(shift_memo, x, m, nullptr, &d))
    d = memo_keep(shift_memo, x, m, nullptr, shift_(m, n, x));
  memo_end(shift_memo);
  leave();
  return d;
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

struct dem *subst(int n, struct dem *y, struct dem *z) {
  enter();
  memo_begin(subst_memo);
  struct dem *d;
  if (!memo_known(subst_memo, y, n, nullptr, &d))
    d = memo_keep(subst_memo, y, n, nullptr, subst1(n, y, z));
  memo_end(subst_memo);
  leave();
  return d;
}

static struct dem *dbname_(int n, struct dem *x, struct dem *y) {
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

struct dem *DBname(int n, struct dem *x, struct dem *y) {
  enter();
  memo_begin(dbname_memo);
  struct dem *d;
  if (!memo_known(dbname_memo, y, n, nullptr, &d))
    d = memo_keep(dbname_memo, y, n, nullptr, dbname_(n, x, y));
  memo_end(dbname_memo);
  leave();
  return d;
}

struct dem *vlambda(struct dem *x, struct dem *y) {
  return mkdem(node_lambda, 0, nullptr, DBname(0, x, y), nullptr);
}
