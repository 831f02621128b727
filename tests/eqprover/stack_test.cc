// Unit tests of the theorem stack: push, pop, the upper stack, references.
#include "fixture.h"

namespace {

TEST_F(Prover, StackOperations) {
  EXPECT_EQ(ecrit([] { EXPECT_EQ(i_dep(), -1); }), "Erreur: pile vide\n");
  i_emp(7);
  i_emp(4);
  EXPECT_EQ(top(0), 4);
  EXPECT_EQ(top(1), 7);
  EXPECT_EQ(top(2), -1);
  EXPECT_EQ(ref_pile(-1), 7);
  EXPECT_EQ(ecrit([] { EXPECT_EQ(ref_pile(-2), -1); }),
            "Erreur: reference de pile -2 hors de la pile\n");
  EXPECT_EQ(i_dep(), 7);
  EXPECT_EQ(ecrit([] { i_mon(); }), "Erreur: pile superieure vide\n");
}

}  // namespace
