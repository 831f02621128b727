// Unit tests of the theorem table: the make operations, the printed theorem.
#include <string>

#include "fixture.h"

namespace {

TEST_F(Prover, AxiomsMadeInOrder) {
  EXPECT_EQ(t_axiom(I, I), 0);
  EXPECT_EQ(t_axiom(K, K), 1);
  EXPECT_EQ(theoremes[1].regle, 'A');
}

TEST_F(Prover, PrintedRuleLetters) {
  axiome(7, "x", "x");
  s_theoreme th = theoremes[7];
  th.regle = static_cast<signed char>(0x80);
  poser(7, th);
  EXPECT_EQ(ecrit([] { print_theorem(7); }).substr(0, 12), "d 7: 0xFF80 ");
  EXPECT_EQ(ecrit([] { print_theorem(8); }), "d 8: 0x00 -> (vide).\n");
  EXPECT_EQ(ecrit([] { print_theorem(-1); }), "*** Aucun theoreme -1\n");
}

// Once a command's work is given up, the steps it still runs take no slot
// and report nothing: a primitive rule given the -1 of an abandoned step
// gives -1 at once instead of reporting an invalid premiss.
TEST_F(Prover, GivenUpWorkTakesNoSlot) {
  axiome(1, "x", "x");
  abandon = 1;
  int t;
  std::string s = ecrit([&] { t = t_sym(-1); });
  EXPECT_EQ(t, -1);
  EXPECT_EQ(s, "");
  EXPECT_EQ(t_sym(1), -1);
  EXPECT_EQ(theoremes[PREMIER_LIBRE].regle, 0);
  abandon = 0;
  EXPECT_EQ(t_sym(1), PREMIER_LIBRE);
}

}  // namespace
