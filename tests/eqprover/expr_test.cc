// Unit tests of the expression store: atoms, sharing, structural equality,
// substitution, bracket abstraction and its trace, walks over shared nodes.
#include <string>

#include "fixture.h"

namespace {

TEST_F(Prover, AtomsFromBytes) {
  struct {
    int c, valeur;
  } cas[] = {{'K', -32693},
             {'I', -32695},
             {0x7F, static_cast<int16_t>(0x807F)},
             {0x80, static_cast<int16_t>(0xFF80)},
             {0xFF, -1},
             {EOF, -1}};
  for (auto c : cas) EXPECT_EQ(atome_lu(c.c), c.valeur) << c.c;
  std::string s = ecrit([] { printexpr(atome_lu(0x80)); });
  EXPECT_EQ(s, std::string("\x80\x7F", 2));
}

TEST_F(Prover, SharingAndStructuralEquality) {
  int a = ap(K, I), b = ap(K, I);
  EXPECT_EQ(a, b);
  EXPECT_EQ(libre, 1);
  flags &= ~0x0010L;
  int c = ap(K, I), d = ap(K, I);
  EXPECT_NE(c, d);
  EXPECT_EQ(libre, 3);
  EXPECT_TRUE(equal(c, d));
  EXPECT_TRUE(equal(ap(c, d), ap(a, a)));
  EXPECT_FALSE(equal(ap(c, d), ap(d, K)));
}

// Doubled expressions (x x) built without sharing have exponentially many
// paths; equality, occurrence, substitution and abstraction must still
// visit each node only a bounded number of times.
TEST_F(Prover, WalksOverDoubledExpressionsStayLinear) {
  auto double_expr = [](int x, int n) {
    for (int i = 0; i < n; i++) x = ap(x, x);
    return x;
  };
  int x = atome_lu('x'), z = atome_lu('z');
  flags &= ~0x0010L;
  int d1 = double_expr(x, 60), d2 = double_expr(x, 60);
  EXPECT_NE(d1, d2);
  EXPECT_TRUE(equal(d1, d2));
  EXPECT_EQ(occ(z, d1), 0);
  EXPECT_EQ(occ(x, d1), 1);
  flags |= 0x0010;
  int s = subst(x, d1, z);
  EXPECT_TRUE(equal(s, double_expr(z, 60)));
  int before = libre;
  int ab = abstract(x, d1);
  EXPECT_LT(libre - before, 200);  // one S node pair per level
  EXPECT_GE(ab, 0);
}

TEST_F(Prover, BracketAbstractionCases) {
  struct {
    const char *texte, *attendu;
  } cas[] = {{"\\xx", "I"},         {"\\xy", "-Ky"},       {"\\x-fx", "f"},
             {"\\x-xf", "--SI-Kf"}, {"\\x--fxx", "--SfI"}, {"\\x-f-gx", "--S-Kfg"}};
  for (auto c : cas) EXPECT_EQ(prefixe(lire(c.texte)), c.attendu) << c.texte;
}

TEST_F(Prover, SubstitutionStopsAtItsBinder) {
  int bound = lire("--^x-fx");
  int x = atome_lu('x'), y = atome_lu('y');
  EXPECT_EQ(subst(x, bound, y), bound);
  EXPECT_EQ(prefixe(subst(x, lire("--^z-fx"), y)), "--^z-fy");
}

// The trace of abstraction steps shows every call, a shared node once for
// each time the walk meets it, and the result is that of an untraced walk.
TEST_F(Prover, AbstractionTraceShowsEveryStep) {
  int x = atome_lu('x'), y = atome_lu('y');
  int d = ap(x, y);
  for (int i = 0; i < 17; i++) d = ap(d, d);
  int sans = abstract(x, d);
  flags |= 0x0001;
  int avec;
  std::string s = ecrit([&] { avec = abstract(x, d); });
  EXPECT_EQ(avec, sans);
  // [x](d' d') calls [x]d' twice; [x](x y) calls [x]y and [x]x: 3 calls at
  // the bottom, 2^19 - 1 in all.
  size_t n = 0;
  for (size_t p = s.find("{abstract "); p != std::string::npos; p = s.find("{abstract ", p + 1))
    n++;
  EXPECT_EQ(n, (1u << 19) - 1);
  EXPECT_EQ(s.substr(0, 22), "{abstract 0x8078 0x11}");
  EXPECT_EQ(s.substr(s.size() - 48), "{abstract 0x8078 0x8079}{abstract 0x8078 0x8078}");
}

}  // namespace
