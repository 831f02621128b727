// Unit tests of extensional reduction with a user-given axiom.
#include <string>

#include "fixture.h"

namespace {

TEST_F(Prover, ExtensionalReductionWithAProperAxiom) {
  axiome(1, "I", "I");
  axiome(2, "K", "K");
  axiome(3, "S", "S");
  // Applied to x, the left side reduces to --S-KxI and the right to x, so this axiom equates
  // --S-KxI with x.
  axiome(10, "--S--S-KSK-KI", "I");
  struct {
    // In the second case the inner --S-KII equals I, which leaves the first case; -KK is already
    // normal and yields a theorem with equal sides.
    const char *expr, *forme;
  } cas[] = {{"--S-KKI", "K"}, {"--S-KK--S-KII", "K"}, {"-KK", "-KK"}};
  for (auto c : cas) {
    int t;
    std::string s = ecrit([&] { t = redu(lire(c.expr), 10, 0); });
    EXPECT_EQ(s, "") << c.expr;
    ASSERT_GE(t, 0) << c.expr;
    EXPECT_EQ(prefixe(gauche_de(t)), c.expr);
    EXPECT_EQ(prefixe(droite_de(t)), c.forme);
  }
}

}  // namespace
