// Unit tests of the prover's tables and rules, for what a transcript cannot
// reach or shows less sharply.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "eqprover.h"

namespace {

class Prover : public testing::Test {
 protected:
  void SetUp() override {
    init();
    // The wait for a key after a failed rule reads standard input: keep
    // it at its end so that the wait ends at once.
    if (!freopen("/dev/null", "r", stdin)) FAIL();
  }

  // What fn writes on the standard output (where `sortie` points too).
  template <class F>
  std::string ecrit(F fn) {
    testing::internal::CaptureStdout();
    fn();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  // Reads one expression from text.
  int lire(const char *texte) {
    FILE *f = fmemopen(const_cast<char *>(texte), strlen(texte), "r");
    entree = f;
    int x = readexpr();
    entree = stdin;
    fclose(f);
    return x;
  }

  int axiome(int t, const char *g, const char *d) {
    int x = lire(g), y = lire(d);
    d_axiom(t, x, y);
    return t;
  }

  std::string prefixe(int x) {
    return ecrit([&] { pfrexpr(x); });
  }
};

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

// The search by sides follows every overwrite of a slot.
TEST_F(Prover, SearchFollowsOverwrittenSlots) {
  int a = atome_lu('a'), b = atome_lu('b');
  d_axiom(7, a, b);
  d_axiom(3, a, b);
  d_axiom(9, a, b);
  EXPECT_EQ(chercher(a, b), 3);
  d_axiom(3, b, a);
  EXPECT_EQ(chercher(a, b), 7);
  EXPECT_EQ(chercher(b, a), 3);
  s_theoreme copie = theoremes[3];
  poser(7, copie);
  EXPECT_EQ(chercher(a, b), 9);
  EXPECT_EQ(chercher(b, a), 3);
  flags &= ~0x0010L;  // a structurally equal pair built apart is found too
  EXPECT_EQ(chercher(ap(a, a), a), -1);
  d_axiom(8, ap(a, a), a);
  EXPECT_EQ(chercher(ap(a, a), a), 8);
  flags |= 0x0010;
  // many rewrites of one slot use up keys; the index is rebuilt on the way
  for (int i = 0; i < 7000; i++) d_axiom(20, ap(a, b), atome_lu(i % 120));
  EXPECT_EQ(chercher(b, a), 3);
  EXPECT_EQ(chercher(ap(a, b), atome_lu(6999 % 120)), 20);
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

TEST_F(Prover, ExtensionalReductionWithAProperAxiom) {
  axiome(1, "I", "I");
  axiome(2, "K", "K");
  axiome(3, "S", "S");
  axiome(10, "--S--S-KSK-KI", "I");
  struct {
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

TEST_F(Prover, RoutineCompilerLimits) {
  std::string texte(55, 'X');
  s_instr obj[N_INSTR];
  EXPECT_EQ(ecrit([&] { coder(obj, texte.c_str()); }), "Erreur: debordement routine\n");
  EXPECT_EQ(obj[54].op, 'X');
  EXPECT_EQ(obj[55].op, 1);
  texte.pop_back();
  EXPECT_EQ(ecrit([&] { coder(obj, (texte + "  \t").c_str()); }), "");
  EXPECT_EQ(obj[54].op, 1);
}

TEST_F(Prover, CallToTheImmediateRoutineBeforeItWasCompiled) {
  int nr = num_routine("appel");
  coder(routines[nr].instr, "<>");
  EXPECT_EQ(routines[nr].instr[0].ar, 0);
  std::string s = ecrit([&] { interp(nr); });
  EXPECT_EQ(s, std::string("Instruction ") + '\0' + " (0x00) non definie dans la routine <>\n");
}

TEST_F(Prover, RoutineNamesAreCutAtSeven) {
  int a = num_routine("abcdefgh");
  EXPECT_EQ(num_routine("abcdefgX"), a);
  EXPECT_EQ(num_routine(""), 0);
  EXPECT_STREQ(routines[a].nom, "abcdefg");
}

}  // namespace

namespace {

// A shared expression stands for far more nodes than it holds: both
// printed forms write every one of them.
TEST_F(Prover, PrintingIsWhole) {
  int x = atome_lu('x');
  int d = x;
  for (int i = 0; i < 20; i++) d = ap(d, d);  // 2^21 - 1 nodes as a tree
  std::string s = ecrit([&] { pfrexpr(d); });
  ASSERT_EQ(s.size(), (1u << 21) - 1);
  EXPECT_EQ(s.substr(0, 21), std::string(20, '-') + "x");
  EXPECT_EQ(s.substr(s.size() - 3), "-xx");
  s = ecrit([&] { printexpr(d); });
  // 2^20 atoms "x" and NUL, and "(", " ", ")" for each of 2^20 - 1 nodes
  ASSERT_EQ(s.size(), 2 * (1u << 20) + 3 * ((1u << 20) - 1));
  EXPECT_EQ(s.substr(0, 26), std::string(20, '(') + std::string("x\0 x\0)", 6));
  EXPECT_EQ(s.substr(s.size() - 22), std::string("x\0", 2) + std::string(20, ')'));
}

}  // namespace

#include <filesystem>
#include <fstream>

namespace {

// Runs the command loop on text until its end.
void commandes(const char *texte) {
  FILE *f = fmemopen(const_cast<char *>(texte), strlen(texte), "r");
  entree = f;
  test1();
  if (entree == f) fclose(f);
  entree = stdin;
}

std::string contenu(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save replaces the old list only once the new one is whole, and keeps
// the old file's permissions.
TEST_F(Prover, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("eqp-save-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path list = dir / "list";
  std::ofstream(list) << "earlier\n";
  fs::permissions(list, fs::perms::owner_read | fs::perms::owner_write);
  std::string cmd = "d 1 A = x x\ns " + list.string() + "\n";
  std::string s = ecrit([&] { commandes(cmd.c_str()); });
  EXPECT_EQ(contenu(list), std::string("d 1: A = x x -> x\0 = x\0.\n\n", 26));
  EXPECT_EQ(fs::status(list).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(dir / "list.tmp"));
  // through a link, the list it names is replaced and the link stays
  fs::create_symlink(list, dir / "link");
  cmd = "d 2 A = y y\ns " + (dir / "link").string() + "\n";
  s = ecrit([&] { commandes(cmd.c_str()); });
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(contenu(list).substr(25, 5), "d 2: ");
  fs::remove_all(dir);
}

}  // namespace

namespace {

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

namespace {

// Trace lines draw one bar for every level, however deep.
TEST_F(Prover, IndentationIsWholeAtEveryDepth) {
  std::string bars;
  for (int i = 0; i < 5001; i++) bars += " | ";
  niveau = 5000;
  EXPECT_EQ(ecrit([] { indent(); }), bars);
  niveau = 0;
  EXPECT_EQ(ecrit([] { indent(); }), " | ");
}

}  // namespace

namespace {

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
