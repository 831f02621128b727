// Unit tests of the derived rules: transitivity, its shortcuts and bridge,
// congruence and reflexivity.
#include <string>

#include "fixture.h"

namespace {

TEST_F(Prover, ShortcutTransitivity) {
  int a = atome_lu('a'), b = atome_lu('b'), c = atome_lu('c');
  d_axiom(1, a, b);
  d_axiom(2, a, c);
  d_axiom(3, c, b);
  EXPECT_EQ(t_trans2(1, 2), 2);  // a = c already
  EXPECT_EQ(t_trans2(2, 3), 501);
  EXPECT_EQ(t_trans2(1, 3), 1);  // both end in b: a = b already
  EXPECT_EQ(theoremes[502].regle, 0);
}

TEST_F(Prover, TransitivityDropsTrivialPremisses) {
  int a = atome_lu('a'), b = atome_lu('b');
  d_axiom(1, a, a);
  d_axiom(2, a, b);
  EXPECT_EQ(t_transit(1, 2), 2);
  EXPECT_EQ(t_transit(2, 1), 2);
  EXPECT_EQ(theoremes[501].regle, 0);
}

TEST_F(Prover, CongruenceReuseSeesOnlyBelowTheLastSlot) {
  axiome(1, "f", "g");
  axiome(2, "a", "b");
  int r = t_ap(1, 2);
  EXPECT_EQ(t_ap(1, 2), r + 1);
  EXPECT_EQ(t_ap(1, 2), r);
}

TEST_F(Prover, ReflexivityIgnoresTheoremZero) {
  EXPECT_EQ(constr(I), -1);
  d_axiom(0, I, I);
  EXPECT_EQ(constr(I), -1);
  d_axiom(5, I, I);
  EXPECT_EQ(constr(I), -1);  // the lowest match is theorem 0
  init();
  d_axiom(5, I, I);
  EXPECT_EQ(constr(I), 5);
  int ii = constr(ap(I, I));
  EXPECT_EQ(ii, 501);
  EXPECT_EQ(constr(ap(I, I)), 502);  // 501 is not seen yet
  EXPECT_EQ(constr(ap(I, I)), 501);
}

TEST_F(Prover, BridgeByReductionJoinsDifferentMiddles) {
  axiome(1, "I", "I");
  axiome(2, "y", "y");
  axiome(3, "x", "--KIy");
  axiome(4, "I", "z");
  std::string s;
  int t;
  s = ecrit([&] { t = t_trans(3, 4); });
  EXPECT_EQ(s, "");
  EXPECT_EQ(prefixe(gauche_de(t)), "x");
  EXPECT_EQ(prefixe(droite_de(t)), "z");
  flags &= ~0x0040L;
  s = ecrit([&] { t = t_trans(3, 4); });
  EXPECT_NE(s.find("transitivite inapplicable"), std::string::npos);
  EXPECT_EQ(theoremes[t].regle, '?');
}

}  // namespace
