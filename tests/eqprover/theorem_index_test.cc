// Unit tests of the side index of the theorem table: the search by sides
// after every kind of write, and against a plain scan of the table.
#include <random>
#include <vector>

#include "fixture.h"

namespace {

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
  // rewrites of one slot with 7000 pairs of sides use up the keys; the
  // index is rebuilt on the way
  auto cote = [](int i) { return atome_lu(i % 120); };
  for (int i = 0; i < 7000; i++) d_axiom(20, cote(i), cote(i / 120));
  EXPECT_EQ(chercher(b, a), 3);
  EXPECT_EQ(chercher(cote(6999), cote(6999 / 120)), 20);
  EXPECT_EQ(chercher(ap(a, a), a), 8);
}

// Structural equality by walking both expressions, independent of the
// classes that the index and `equal` compare.
bool meme(int x, int y) {
  if (x < 0 || y < 0) return x == y;
  return meme(paires[x].f, paires[y].f) && meme(paires[x].a, paires[y].a);
}

// What the search by sides stands for: the lowest filled slot whose sides
// are those of x and y, scanning the whole table.
int balayage(int x, int y) {
  for (int t = 0; t < N_THEOREMES; t++)
    if (valide(t) && meme(gauche_de(t), x) && meme(droite_de(t), y)) return t;
  return -1;
}

// Random writes of every kind against the plain scan: axioms over old
// sides, emptied slots, copies, made theorems; structurally equal sides
// built apart; enough distinct pairs of sides that the index is rebuilt on
// the way.  After each write the sides it touched and a few others are
// looked up, and now and then every filled slot's sides.
TEST_F(Prover, SearchBySidesAgreesWithAPlainScan) {
  for (unsigned graine : {1u, 2u}) {
    init();
    std::mt19937 hasard(graine);
    auto tirer = [&](int n) { return static_cast<int>(hasard() % static_cast<unsigned>(n)); };
    std::vector<int> exprs;
    for (int c = 0; c < 256; c += 2) exprs.push_back(atome_lu(c));
    flags &= ~0x0010L;  // nodes of equal structure, built apart
    for (int i = 0; i < 120; i++) {
      int f = exprs[tirer(static_cast<int>(exprs.size()))];
      int a = exprs[tirer(40)];
      exprs.push_back(ap(f, a));
      if (i % 3 == 0) exprs.push_back(ap(f, a));
    }
    flags |= 0x0010;
    auto expr = [&] { return exprs[tirer(static_cast<int>(exprs.size()))]; };
    // a quarter of the axioms from a few sides, so that many slots share a key
    std::vector<int> peu = {exprs[0], exprs[1], exprs[128], exprs[129], exprs[130]};
    auto expr_peu = [&] { return peu[tirer(static_cast<int>(peu.size()))]; };
    // slots around the first free one, at both ends, and a few elsewhere
    auto slot = [&] {
      switch (tirer(4)) {
        case 0: return tirer(40);
        case 1: return PREMIER_LIBRE - 20 + tirer(40);
        case 2: return N_THEOREMES - 1 - tirer(10);
        default: return tirer(N_THEOREMES);
      }
    };
    auto verifier = [&](int x, int y) {
      int attendu = balayage(x, y);
      ASSERT_EQ(index_premier(x, y), attendu) << "seed " << graine << ": " << x << " " << y;
      ASSERT_EQ(chercher(x, y), attendu < ptr_th ? attendu : -1) << "seed " << graine;
    };
    for (int pas = 0; pas < 20000; pas++) {
      int t = slot(), avant_g = gauche_de(t), avant_d = droite_de(t);
      switch (tirer(8)) {
        case 0: poser(t, s_theoreme{}); break;
        case 1: poser(t, theoremes[slot()]); break;
        case 2: {
          int u = slot();
          if (valide(u) && ptr_th < 2000) t = t_sym(u);  // far from a full table
          break;
        }
        case 3: d_axiom(t, expr_peu(), expr_peu()); break;
        default: d_axiom(t, expr(), expr());
      }
      verifier(avant_g, avant_d);
      if (dans_table(t)) verifier(gauche_de(t), droite_de(t));
      verifier(expr(), expr());
      int u = slot();
      verifier(gauche_de(u), droite_de(u));
      if (pas % 1000 == 999)
        for (int v = 0; v < N_THEOREMES; v++)
          if (valide(v)) verifier(gauche_de(v), droite_de(v));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
