// Unit tests of the evaluator's de Bruijn operations: shift, substitution, abstraction of a name.
#include "fixture.h"

namespace {

using DeBruijn = Pool;

TEST_F(DeBruijn, ShiftRaisesOnlyFreeVariables) {
  struct dem *t = lam(app(var(1), var(0)));
  EXPECT_EQ(shift(0, 1, t), lam(app(var(2), var(0))));
  EXPECT_EQ(shift(1, 1, t), lam(app(var(1), var(0))));
  EXPECT_EQ(shift(0, 1, symbol("K")), symbol("K"));
  EXPECT_EQ(shift(0, 1, nullptr), nullptr);
}

TEST_F(DeBruijn, Substitution) {
  struct dem *K = symbol("K");
  struct {
    struct dem *y, *z, *want;
  } cases[] = {
      {app(var(0), var(1)), K, app(K, var(0))},
      {lam(app(var(1), var(0))), K, lam(app(K, var(0)))},
      // the substituted variable is raised when it enters the abstraction
      {lam(var(1)), var(0), lam(var(1))},
      {lam(var(2)), K, lam(var(1))},
      {var(0), nullptr, nullptr},
      {nullptr, K, nullptr},
      // proof steps are substituted into as well
      {mkdem(node_axiom, 0, nullptr, var(0), var(1)), K, mkdem(node_axiom, 0, nullptr, K, var(0))},
  };
  for (auto &c : cases) EXPECT_EQ(subst(0, c.y, c.z), c.want);
}

// The order of the two recursive calls decides the order of new nodes.
TEST_F(DeBruijn, OrderOfNewNodes) {
  struct dem *t = app(var(5), var(7));
  shift(0, 1, t);  // the argument part first
  EXPECT_EQ(age(var(8)), 3);
  EXPECT_EQ(age(var(6)), 4);

  init(&_memory);
  t = app(var(5), var(7));
  subst(0, t, symbol("K"));  // an application: the argument part first
  EXPECT_EQ(age(var(6)), 4);
  EXPECT_EQ(age(var(4)), 5);

  init(&_memory);
  t = mkdem(node_axiom, 0, nullptr, var(5), var(7));
  subst(0, t, symbol("K"));  // any other kind: the first part first
  EXPECT_EQ(age(var(4)), 4);
  EXPECT_EQ(age(var(6)), 5);

  init(&_memory);
  struct dem *x = symbol("x");
  t = mkdem(node_axiom, 0, nullptr, app(x, symbol("a")), app(symbol("b"), x));
  DBname(0, x, t);  // the second part first; the variable is node 6
  EXPECT_EQ(age(app(symbol("b"), var(0))), 7);
  EXPECT_EQ(age(app(var(0), symbol("a"))), 8);
}

TEST_F(DeBruijn, AbstractionOfAName) {
  struct dem *x = symbol("x");
  EXPECT_EQ(vlambda(x, app(x, x)), lam(app(var(0), var(0))));
  EXPECT_EQ(vlambda(x, lam(x)), lam(lam(var(1))));
  EXPECT_EQ(vlambda(x, symbol("y")), lam(symbol("y")));
  EXPECT_EQ(vlambda(x, nullptr), lam(nullptr));
}

TEST_F(DeBruijn, NamedNodeComesBackAsItsOldestBearer) {
  struct dem *P = symbol("P");
  struct dem *x = symbol("x");
  struct dem *tx = top(x);
  P->_value = tx;  // : P !x
  set_name(&_memory, tx, P->_name);
  EXPECT_EQ(DBname(0, x, tx), P);
  EXPECT_EQ(vlambda(x, tx), lam(P));
}

}  // namespace
