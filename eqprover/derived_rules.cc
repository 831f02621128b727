// Derived rules: transitivity with checks, shortcuts and a bridge by
// reduction, congruence that reuses theorems, reflexivity from the atoms'
// axioms, and normalisation of both sides of a theorem.
//
// A step that receives -1 (no theorem: a full table, a missing reflexivity
// axiom, work given up) gives -1 onward.
#include "eqprover.h"

namespace {

// Report of an invalid premiss, as the primitive rules make it.
int invalide(int t) {
  break_debug();
  printf("*** Theoreme %d invalide\n", t);
  attendre_touche();
  return -1;
}

}  // namespace

int t_trans(int t1, int t2) {
  if (abandon) return -1;
  TRACE("t1", t1);
  TRACE("t2", t2);
  EXIGE(t1);
  EXIGE(t2);
  if (!valide(t1)) return invalide(t1);
  if (!valide(t2)) return invalide(t2);
  int b = droite_de(t1), b2 = gauche_de(t2);
  if (!(flags & 0x0040) || equal(b, b2)) return t_trans1(t1, t2);
  int t3 = reduc(b, ax_1, ax_2);
  TRACE("t3", t3);
  EXIGE(t3);
  if (equal(droite_de(t3), b2)) {
    int t4 = t_trans2(t1, t3);
    TRACE("t4", t4);
    EXIGE(t4);
    int t5 = t_trans2(t4, t2);
    TRACE("t5", t5);
    return t5;
  }
  int t4 = reduc(b2, ax_1, ax_2);
  EXIGE(t4);
  if (equal(droite_de(t4), b)) {
    int t5 = t_sym(t4);
    TRACE("t5", t5);
    EXIGE(t5);
    int t6 = t_trans2(t1, t5);
    TRACE("t6", t6);
    EXIGE(t6);
    int t7 = t_trans2(t6, t2);
    TRACE("t7", t7);
    return t7;
  }
  TRACE("t4", t4);
  int t5 = t_trans2(t1, t3);
  TRACE("t5", t5);
  EXIGE(t5);
  int t6 = t_sym(t4);
  TRACE("t6", t6);
  EXIGE(t6);
  int t7 = t_trans2(t5, t6);
  TRACE("t7", t7);
  EXIGE(t7);
  TRACE("t2", t2);
  int t8 = t_trans2(t7, t2);
  TRACE("t8", t8);
  return t8;
}

int t_trans2(int t1, int t2) {
  if (abandon) return -1;
  TRACE("t1", t1);
  TRACE("t2", t2);
  EXIGE(t1);
  EXIGE(t2);
  int a = gauche_de(t1), b = droite_de(t1), c = gauche_de(t2), d = droite_de(t2);
  int r;
  if (equal(b, c))
    r = 0;
  else if (equal(a, c))
    r = 2;
  else if (equal(b, d))
    r = 1;
  else
    r = 0;
  TRACE("t1", t1);
  TRACE("t2", t2);
  if (r == 2) return t2;
  if (r == 1) return t1;
  return t_trans1(t1, t2);
}

int reduc(int x, int ax1, int ax2) {
  if (abandon) return -1;
  int t1 = red(x);
  TRACE("t1", t1);
  EXIGE(t1);
  int t2 = redu(droite_de(t1), ax1, ax2);
  TRACE("t2", t2);
  EXIGE(t2);
  int t3 = t_transit(t1, t2);
  TRACE("t3", t3);
  return t3;
}

int t_transit(int t1, int t2) {
  if (abandon) return -1;
  EXIGE(t1);
  EXIGE(t2);
  if (trivial(t1)) return t2;
  if (trivial(t2)) return t1;
  return t_trans(t1, t2);
}

int t_transym(int t1, int t2) {
  if (abandon) return -1;
  EXIGE(t1);
  int t3 = t_sym(t1);
  EXIGE(t3);
  return t_trans(t3, t2);
}

int t_ap(int t1, int t2) {
  if (abandon) return -1;
  EXIGE(t1);
  EXIGE(t2);
  // No expression is built from the sides of an invalid premiss: the
  // congruence reports it.
  if (!(flags & 0x0020) || !valide(t1) || !valide(t2)) return t_ap1(t1, t2);
  int fa = ap(gauche_de(t1), gauche_de(t2));
  int gb = ap(droite_de(t1), droite_de(t2));
  int ch = chercher(fa, gb);
  if (ch > 0) return ch;
  return t_ap1(t1, t2);
}

static int constr1(int x) {
  int t = chercher(x, x);
  TRACE("t", t);
  if (t > 0) return t;
  TRACE("t", t);
  if (x < 0) return -1;
  TRACE("t", t);
  int tf = constr(paires[x].f);
  TRACE("tf", tf);
  if (tf < 0) return -1;
  TRACE("tf", tf);
  int ta = constr(paires[x].a);
  TRACE("ta", ta);
  if (ta < 0) return -1;
  TRACE("ta", ta);
  t = t_ap(tf, ta);
  TRACE("t", t);
  return t;
}

int constr(int x) {
  if (!entrer()) return -1;
  int t = constr1(x);
  sortir();
  return t;
}

int simplif(int t) {
  if (abandon) return -1;
  if (t <= 0) t = ref_pile(t);
  EXIGE(t);
  if (!dans_table(t)) {
    printf("Erreur: theoreme %d hors table\n", t);
    return -1;
  }
  TRACE("t", t);
  int t1 = red(gauche_de(t));
  TRACE("t1", t1);
  EXIGE(t1);
  int t2 = red(droite_de(t));
  TRACE("t2", t2);
  EXIGE(t2);
  int t3 = t_sym(t1);
  TRACE("t3", t3);
  EXIGE(t3);
  int t4 = t_trans1(t3, t);
  TRACE("t4", t4);
  EXIGE(t4);
  int t5 = t_trans1(t4, t2);
  TRACE("t5", t5);
  return t5;
}
