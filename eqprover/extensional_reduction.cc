// Extensional reduction: the patterns S (K f) I and S (K f) (K g) rewritten
// bottom-up with two user-given axioms, every rewrite recorded as a theorem.
#include "eqprover.h"

// The traversal follows the expression, whose depth is below the node
// table's size; the rewrites at the root have no bound of their own with
// axioms that do not shrink the patterns, and the engine's guards stop a
// cycle and bound their nesting.
int redu(int x, int ax1, int ax2) {
  garde appel(__func__, x, ax1, ax2);
  if (!appel) return -1;
  if (x < 0) return TRACE("constr(x)", constr(x));
  const int f = paires[x].f, a = paires[x].a;
  ETAPE(rf, redu(f, ax1, ax2));
  ETAPE(ra, redu(a, ax1, ax2));
  const int f1 = droite_de(rf), a1 = droite_de(ra);
  if (equal(f, f1) && equal(a, a1)) {
    ETAPE(r1, redu1(x, ax1, ax2));
    if (equal(droite_de(r1), x)) return r1;
    ETAPE(r2, redu(droite_de(r1), ax1, ax2));
    if (gauche_de(r2) == droite_de(r2)) return r1;
    if (gauche_de(r1) == droite_de(r1)) return r2;
    return TRACE("t_trans (r1, r2)", t_trans(r1, r2));
  }
  const int x1 = ap(f1, a1);
  ETAPE(r1, redu1(x1, ax1, ax2));
  ETAPE(r2, redu(droite_de(r1), ax1, ax2));
  ETAPE(t3, t_ap(rf, ra));
  ETAPE(t4, t_transit(t3, r1));
  return TRACE("t5", t_transit(t4, r2));
}

int redu1(int x, int a1, int a2) {
  garde appel(__func__, x, a1, a2);
  if (!appel) return -1;
  const int fx = x < 0 ? x : paires[x].f;
  const int kf = fx >= 0 && paires[fx].f == S ? paires[fx].a : -1;
  if (kf >= 0 && paires[kf].f == K) {  // S (K f) g
    const int f = paires[kf].a, g = paires[x].a;
    if (g == I) {
      ETAPE_MUETTE(t1, constr(f));
      TRACE("t1", t1);
      ETAPE(t2, t_ap(a1, t1));
      ETAPE(t3, t_I(t1));
      ETAPE(t4, t_trans(t2, t3));
      ETAPE(t5, red(gauche_de(t4)));
      ETAPE(t6, t_sym(t5));
      return TRACE("t7", t_trans(t6, t4));
    }
    if (g >= 0 && paires[g].f == K) {
      ETAPE_MUETTE(t1, constr(f));
      TRACE("t1", t1);
      ETAPE_MUETTE(t2, constr(paires[g].a));
      TRACE("t2", t2);
      ETAPE_MUETTE(k, t_ap(a2, t1));
      ETAPE(t3, t_ap(k, t2));
      ETAPE(t4, red(gauche_de(t3)));
      ETAPE(t5, t_sym(t4));
      ETAPE(t6, t_trans(t5, t3));
      ETAPE(t7, red(droite_de(t3)));
      return TRACE("t8", t_trans(t6, t7));
    }
  }
  return TRACE("constr (x)", constr(x));
}
