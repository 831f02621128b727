// Unit tests of weak reduction: the ^ binder with and without its axiom.
#include "fixture.h"

namespace {

TEST_F(Prover, LambdaReduction) {
  axiome(1, "x", "x");
  axiome(2, "y", "y");
  int id = lire("---^xxy");
  int t = red_lambda(id);
  ASSERT_GE(t, 0);
  EXPECT_EQ(prefixe(droite_de(t)), "y");
  EXPECT_EQ(red(id), -1);  // ^ is an atom there, without its axiom
  axiome(3, "^", "^");
  t = red(id);
  ASSERT_GE(t, 0);
  EXPECT_TRUE(trivial(t));
}

}  // namespace
