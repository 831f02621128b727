// Weak reduction under I, K, S (and, on request, the ^ binder), every step
// recorded as a theorem, with its narrative and nesting level.
#include "eqprover.h"

namespace {

void recit(const char *texte) {
  if (flags & 0x1000) imprimer("%s", texte);
}

// The recursion of red0 and red1 follows the reduction, which has no bound
// of its own; the engine's guards stop a cycle and bound its nesting.

// Cases S a b c and ^ v b a: the three parts reduced, the step made, and its
// right side reduced again.
int cas_trois(int a, int b, int c, int fl, bool lambda) {
  ETAPE(t1, red0(a, fl));
  TRACE("t1", t1);
  ETAPE(t2, red0(b, fl));
  TRACE("t2", t2);
  ETAPE(t3, red0(c, fl));
  TRACE("t3", t3);
  ETAPE(t4, lambda ? t_subst(t1, t2, t3) : t_S(t1, t2, t3));
  const int t5 = TRACE("t5", red0(droite_de(t4), fl));
  if (t5 < 0 || trivial(t5)) {
    recit(lambda ? "\tsubst(x,y,z) irreductible\n" : "\t--xz-yx irreductible\n");
    return t4;
  }
  recit(lambda ? "\tsubst(x,y,z) reductible\n" : "\t--xz-yz reductible\n");
  return TRACE("t", t_trans(t4, t5));
}

}  // namespace

int red(int x) {
  return red0(x, 0);
}

int red_lambda(int x) {
  return red0(x, 1);
}

int red0(int x, int flag_lambda) {
  garde appel(__func__, x, flag_lambda);
  if (!appel) return -1;
  niveau++;
  if (flags & 0x1000) {
    indent();
    imprimer("Reduction expr %d = ", x);
    pfrexpr(x);
    imprimer(" : ");
  }
  niveau++;
  const int r = red1(x, flag_lambda);
  niveau--;
  if (flags & 0x1000) {
    indent();
    imprimer("Resultat reduction expr %d = ", x);
    pfrexpr(x);
    imprimer(" : \n");
    if (flags & 0x0008) TRACE("r", r);
  }
  niveau--;
  return r;
}

// One reduction step by cases.  It runs only inside red0, whose guard
// covers it.
int red1(int x, int fl) {
  if (flags & 0x0002) {
    int fx = x < 0 ? x : paires[x].f;  // an atom stands for its own function part
    imprimer("sizeof (I) = %d\n", static_cast<int>(sizeof(paires[0].f)));
    imprimer("sizeof (fnc(x)) = %d\n", static_cast<int>(sizeof(paires[0].f)));
    imprimer("I < 0 = %d\n", I < 0);
    imprimer("fnc(x) < 0 = %d\n", fx < 0);
    imprimer("I = 0x%X, fnc(x) = 0x%X\n", static_cast<unsigned>(static_cast<uint16_t>(I)),
             static_cast<unsigned>(static_cast<uint16_t>(fx)));
  }
  if (x < 0) {
    recit("atome.\n");
    return constr(x);
  }
  const int f = paires[x].f, a = paires[x].a;
  if (f == I) {
    recit("-Ix = x.\n");
    ETAPE(t1, red0(a, fl));
    TRACE("t1", t1);
    return TRACE("t", t_I(t1));
  }
  if (f < 0) {
    recit("-fx, f atome.\n");
    ETAPE_MUETTE(t1, constr(f));
    TRACE("t1", t1);
    ETAPE_MUETTE(t2, red0(a, fl));
    TRACE("t2", t2);
    return TRACE("t", t_ap(t1, t2));
  }
  const int ff = paires[f].f;
  if (ff == K) {
    recit("--Kxy = x.\n");
    ETAPE_MUETTE(t1, red0(paires[f].a, fl));
    TRACE("t1", t1);
    ETAPE_MUETTE(t2, red0(a, fl));
    TRACE("t2", t2);
    return TRACE("t", t_K(t1, t2));
  }
  if (ff >= 0 && paires[ff].f == S) {
    recit("---Sxyz = --xz-yz.\n");
    return cas_trois(paires[ff].a, paires[f].a, a, fl, false);
  }
  if (fl && ff >= 0 && paires[ff].f == LAMBDA) {
    recit("---^xyz = subst(x,y,z).\n");
    return cas_trois(paires[ff].a, paires[f].a, a, fl, true);
  }
  recit("cas general.\n");
  ETAPE(t1, red0(f, fl));
  TRACE("t1", t1);
  ETAPE(t2, red0(a, fl));
  TRACE("t2", t2);
  ETAPE(t3, t_ap(t1, t2));
  if (trivial(t3)) {
    recit("\tpas de reduction\n");
    return t3;
  }
  recit("\treduction\n");
  const int t4 = red0(droite_de(t3), fl);
  if (t4 < 0 || trivial(t4)) {
    recit("\tMembre droit irreductible\n");
    return t3;
  }
  recit("\tMembre droit reductible\n");
  return TRACE("t", t_trans(t3, t4));
}
