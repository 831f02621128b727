// Extensional reduction: the patterns S (K f) I and S (K f) (K g) rewritten
// bottom-up with two user-given axioms, every rewrite recorded as a theorem.
#include "eqprover.h"

namespace {

// The traversal follows the expression, whose depth is below the node
// table's size; the rewrites at the root have no bound of their own with
// axioms that do not shrink the patterns, and the engine's budget bounds
// their nesting.
int redu_(int x, int ax1, int ax2) {
  if (x < 0) {
    int t = constr(x);
    TRACE("constr(x)", t);
    return t;
  }
  int f = paires[x].f, a = paires[x].a;
  int rf = redu(f, ax1, ax2);
  TRACE("rf", rf);
  if (rf < 0) return -1;
  int ra = redu(a, ax1, ax2);
  TRACE("ra", ra);
  if (ra < 0) return -1;
  int f1 = droite_de(rf), a1 = droite_de(ra);
  if (equal(f, f1) && equal(a, a1)) {
    int r1 = redu1(x, ax1, ax2);
    TRACE("r1", r1);
    if (r1 < 0) return -1;
    if (equal(droite_de(r1), x)) return r1;
    int r2 = redu(droite_de(r1), ax1, ax2);
    TRACE("r2", r2);
    if (r2 < 0) return -1;
    if (gauche_de(r2) == droite_de(r2)) return r1;
    if (gauche_de(r1) == droite_de(r1)) return r2;
    int t = t_trans(r1, r2);
    TRACE("t_trans (r1, r2)", t);
    return t;
  }
  int x1 = ap(f1, a1);
  int r1 = redu1(x1, ax1, ax2);
  TRACE("r1", r1);
  if (r1 < 0) return -1;
  int r2 = redu(droite_de(r1), ax1, ax2);
  TRACE("r2", r2);
  if (r2 < 0) return -1;
  int t3 = t_ap(rf, ra);
  TRACE("t3", t3);
  if (t3 < 0) return -1;
  int t4 = t_transit(t3, r1);
  TRACE("t4", t4);
  if (t4 < 0) return -1;
  int t5 = t_transit(t4, r2);
  TRACE("t5", t5);
  return t5;
}

int redu1_(int x, int a1, int a2) {
  int fx = x < 0 ? x : paires[x].f;
  int kf = fx >= 0 && paires[fx].f == S ? paires[fx].a : -1;
  if (kf >= 0 && paires[kf].f == K) {  // S (K f) g
    int f = paires[kf].a, g = paires[x].a;
    if (g == I) {
      int t1 = constr(f);
      if (t1 < 0) return -1;
      TRACE("t1", t1);
      int t2 = t_ap(a1, t1);
      TRACE("t2", t2);
      if (t2 < 0) return -1;
      int t3 = t_I(t1);
      TRACE("t3", t3);
      if (t3 < 0) return -1;
      int t4 = t_trans(t2, t3);
      TRACE("t4", t4);
      if (t4 < 0) return -1;
      int t5 = red(gauche_de(t4));
      TRACE("t5", t5);
      if (t5 < 0) return -1;
      int t6 = t_sym(t5);
      TRACE("t6", t6);
      if (t6 < 0) return -1;
      int t7 = t_trans(t6, t4);
      TRACE("t7", t7);
      return t7;
    }
    if (g >= 0 && paires[g].f == K) {
      int t1 = constr(f);
      if (t1 < 0) return -1;
      TRACE("t1", t1);
      int t2 = constr(paires[g].a);
      if (t2 < 0) return -1;
      TRACE("t2", t2);
      int k = t_ap(a2, t1);
      if (k < 0) return -1;
      int t3 = t_ap(k, t2);
      TRACE("t3", t3);
      if (t3 < 0) return -1;
      int t4 = red(gauche_de(t3));
      TRACE("t4", t4);
      if (t4 < 0) return -1;
      int t5 = t_sym(t4);
      TRACE("t5", t5);
      if (t5 < 0) return -1;
      int t6 = t_trans(t5, t3);
      TRACE("t6", t6);
      if (t6 < 0) return -1;
      int t7 = red(droite_de(t3));
      TRACE("t7", t7);
      if (t7 < 0) return -1;
      int t8 = t_trans(t6, t7);
      TRACE("t8", t8);
      return t8;
    }
  }
  int t = constr(x);
  TRACE("constr (x)", t);
  return t;
}

}  // namespace

int redu(int x, int ax1, int ax2) {
  return moteur("redu", redu_, x, ax1, ax2);
}

int redu1(int x, int a1, int a2) {
  return moteur("redu1", redu1_, x, a1, a2);
}
