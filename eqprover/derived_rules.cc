// Derived rules: transitivity with checks, shortcuts and a bridge by
// reduction, congruence that reuses theorems, reflexivity from the atoms'
// axioms, and normalisation of both sides of a theorem.
//
// A step that receives -1 (no theorem: a full table, a missing reflexivity
// axiom, work given up) gives -1 onward at once; a number outside the table
// is never read.  The steps before it have run as written, so a full table
// is met (and its list printed) by every make operation that is reached.
#include "eqprover.h"

int t_trans(int t1, int t2) {
  garde appel(__func__, t1, t2);
  if (!appel) return -1;
  TRACE("t1", t1);
  TRACE("t2", t2);
  if (!dans_table(t1) || !dans_table(t2)) return -1;  // no theorem: nothing is read
  if (!valide(t1)) return premisse_invalide(t1);
  if (!valide(t2)) return premisse_invalide(t2);
  const int b = droite_de(t1), b2 = gauche_de(t2);
  if (!(flags & 0x0040) || equal(b, b2)) return t_trans1(t1, t2);
  ETAPE(t3, reduc(b, ax_1, ax_2));
  if (equal(droite_de(t3), b2)) {
    ETAPE(t4, t_trans2(t1, t3));
    return TRACE("t5", t_trans2(t4, t2));
  }
  ETAPE_MUETTE(t4, reduc(b2, ax_1, ax_2));
  if (equal(droite_de(t4), b)) {  // the left side of t2 normalises to b itself
    ETAPE(t5, t_sym(t4));
    ETAPE(t6, t_trans2(t1, t5));
    return TRACE("t7", t_trans2(t6, t2));
  }
  // Both sides through their normal forms; a mismatch of the two normal
  // forms is reported by the transitivity of t5 and t6.
  TRACE("t4", t4);
  ETAPE(t5, t_trans2(t1, t3));
  ETAPE(t6, t_sym(t4));
  ETAPE(t7, t_trans2(t5, t6));
  TRACE("t2", t2);
  return TRACE("t8", t_trans2(t7, t2));
}

int t_trans2(int t1, int t2) {
  garde appel(__func__, t1, t2);
  if (!appel) return -1;
  TRACE("t1", t1);
  TRACE("t2", t2);
  if (!dans_table(t1) || !dans_table(t2)) return -1;
  const int a = gauche_de(t1), b = droite_de(t1), c = gauche_de(t2), d = droite_de(t2);
  int r;  // 0: the transitivity, 1: t1 itself, 2: t2 itself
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
  garde appel(__func__, x, ax1, ax2);
  if (!appel) return -1;
  ETAPE(t1, red(x));
  ETAPE(t2, redu(droite_de(t1), ax1, ax2));
  return TRACE("t3", t_transit(t1, t2));
}

int t_transit(int t1, int t2) {
  garde appel(__func__, t1, t2);
  if (!appel) return -1;
  if (!dans_table(t1) || !dans_table(t2)) return -1;
  if (trivial(t1)) return t2;
  if (trivial(t2)) return t1;
  return t_trans(t1, t2);
}

int t_transym(int t1, int t2) {
  garde appel(__func__, t1, t2);
  if (!appel) return -1;
  if (!dans_table(t1)) return -1;
  ETAPE_MUETTE(t3, t_sym(t1));
  return t_trans(t3, t2);
}

int t_ap(int t1, int t2) {
  garde appel(__func__, t1, t2);
  if (!appel) return -1;
  if (!dans_table(t1) || !dans_table(t2)) return -1;
  if (!(flags & 0x0020)) return t_ap1(t1, t2);
  // The sides of an empty slot are 0, node 0; while the node table is
  // empty there is no node 0 to build from, and the congruence reports the
  // premiss at once.
  if (libre == 0 && !(valide(t1) && valide(t2))) return t_ap1(t1, t2);
  const int fa = ap(gauche_de(t1), gauche_de(t2));
  const int gb = ap(droite_de(t1), droite_de(t2));
  const int ch = chercher(fa, gb);
  if (ch > 0) return ch;  // theorem 0 is never reused
  return t_ap1(t1, t2);
}

// Reflexivity, built depth first from the atoms' theorems.  The recursion
// follows the expression, whose depth is below the node table's size.
int constr(int x) {
  garde appel(__func__, x);
  if (!appel) return -1;
  const int t = TRACE("t", chercher(x, x));
  if (t > 0) return t;
  TRACE("t", t);
  if (x < 0) return -1;
  TRACE("t", t);
  ETAPE(tf, constr(paires[x].f));
  TRACE("tf", tf);
  ETAPE(ta, constr(paires[x].a));
  TRACE("ta", ta);
  return TRACE("t", t_ap(tf, ta));
}

// t is a theorem number: the command that read it has resolved a stack
// reference, and -1 handed on by a step is no theorem, never the stack.
int simplif(int t) {
  garde appel(__func__, t);
  if (!appel) return -1;
  if (!dans_table(t)) return -1;
  TRACE("t", t);
  // Both sides are taken now: when t is an empty slot, the first reduction
  // may fill it, and its new right side is not the one to reduce.
  const int a = gauche_de(t), b = droite_de(t);
  ETAPE(t1, red(a));
  ETAPE(t2, red(b));
  ETAPE(t3, t_sym(t1));
  ETAPE(t4, t_trans1(t3, t));
  return TRACE("t5", t_trans1(t4, t2));
}
