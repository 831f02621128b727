// Abstraction and extensionality: the theorem ([v]x) v = x, and the carrying
// of a whole proof over to the abstractions of its two sides.
#include "eqprover.h"

namespace {

// The recursion follows the expression, whose depth is below the node
// table's size.
int abst1(int v, int x) {
  if (v == x) {
    int t1 = constr(x);
    if (t1 < 0) return -1;
    return t_I(t1);
  }
  if (!occ(v, x)) {
    int t1 = constr(v);
    if (t1 < 0) return -1;
    int t2 = constr(x);
    if (t2 < 0) return -1;
    return t_K(t2, t1);
  }
  int f = paires[x].f, a = paires[x].a;
  if (a == v && !occ(v, f)) return constr(x);
  int t1 = abst(v, f);
  if (t1 < 0) return -1;
  int t2 = abst(v, a);
  if (t2 < 0) return -1;
  int t3 = t_ap(t1, t2);
  if (t3 < 0) return -1;
  int g1 = gauche_de(t1);
  if (g1 < 0) return -1;
  int t4 = constr(paires[g1].f);
  if (t4 < 0) return -1;
  int g2 = gauche_de(t2);
  if (g2 < 0) return -1;
  int t5 = constr(paires[g2].f);
  if (t5 < 0) return -1;
  int t6 = constr(v);
  if (t6 < 0) return -1;
  int t7 = t_S(t4, t5, t6);
  if (t7 < 0) return -1;
  return t_trans(t7, t3);
}

// With trace points on, the K and S cases show each theorem as it is made.
int montre(const char *entete, int t) {
  if (flags & 0x0008) {
    if (entete) fputs(entete, sortie);
    print_theorem(t);
  }
  return t;
}

// The recursion follows the proof of t through its premisses, which may be
// any slots (a theorem entered by number can name itself): the engine's
// budget bounds its nesting.
int ext1(int x, int t, int eI, int eK, int eS) {
  if (!dans_table(t)) return -1;
  const s_theoreme &th = theoremes[t];
  int a = gauche_de(t), b = droite_de(t);
  if (a == x && b == x) return constr(I);
  if (!occ(x, a) && !occ(x, b)) {
    int k = constr(K);
    if (k < 0) return -1;
    return t_ap(k, t);
  }
  if (th.regle == 'A') return -1;
  int p1 = th.premisses[1], p2 = th.premisses[2], p3 = th.premisses[3];
  switch (th.regle) {
    case 's': {
      int t1 = ext(x, p1, eI, eK, eS);
      if (t1 < 0) return -1;
      return t_sym(t1);
    }
    case 't': {
      TRACE("t", t);
      TRACE("theoremes[t].premisses[1]", p1);
      TRACE("theoremes[t].premisses[2]", p2);
      int t1 = ext(x, p1, eI, eK, eS);
      TRACE("t1", t1);
      if (t1 < 0) return -1;
      int t2 = ext(x, p2, eI, eK, eS);
      TRACE("t2", t2);
      if (t2 < 0) return -1;
      TRACE("t1", t1);
      TRACE("theoremes[t].premisses[1]", p1);
      TRACE("theoremes[t].premisses[2]", p2);
      int te = t_trans(t1, t2);
      TRACE("te", te);
      return te;
    }
    case 'a': {
      int t1 = ext(x, p1, eI, eK, eS);
      if (t1 < 0) return -1;
      int t2 = ext(x, p2, eI, eK, eS);
      if (t2 < 0) return -1;
      int s = constr(S);
      if (s < 0) return -1;
      int t3 = t_ap(s, t1);
      if (t3 < 0) return -1;
      return t_ap(t3, t2);
    }
    case 'I': {
      int t1 = ext(x, p1, eI, eK, eS);
      if (t1 < 0) return -1;
      int t2 = constr(droite_de(t1));
      if (t2 < 0) return -1;
      int t3 = t_I(t2);
      if (t3 < 0) return -1;
      int t4 = t_ap(eI, t1);
      if (t4 < 0) return -1;
      return t_trans(t4, t3);
    }
    case 'K': {
      int t1 = montre(nullptr, ext(x, p1, eI, eK, eS));
      if (t1 < 0) return -1;
      int t2 = montre(nullptr, ext(x, p2, eI, eK, eS));
      if (t2 < 0) return -1;
      int k1 = t_ap(eK, t1);
      if (k1 < 0) return -1;
      int t3 = montre(nullptr, t_ap(k1, t2));
      if (t3 < 0) return -1;
      int cd = constr(droite_de(t2));
      if (cd < 0) return -1;
      int cb = constr(droite_de(t1));
      if (cb < 0) return -1;
      int t4 = montre(nullptr, t_K(cb, cd));
      if (t4 < 0) return -1;
      int t5 = montre(nullptr, t_trans(t3, t4));
      if (t5 < 0) return -1;
      int t6 = montre(nullptr, red(gauche_de(t5)));
      if (t6 < 0) return -1;
      int t7 = montre(nullptr, t_sym(t6));
      if (t7 < 0) return -1;
      return t_trans(t7, t5);
    }
    case 'S': {
      int t1 = montre("ext(S) ext 1 \t t1: ", ext(x, p1, eI, eK, eS));
      if (t1 < 0) return -1;
      int t2 = montre("ext(S) ext 2 \t t2: ", ext(x, p2, eI, eK, eS));
      if (t2 < 0) return -1;
      int t3 = montre("ext(S) ext 3 \t t3: ", ext(x, p3, eI, eK, eS));
      if (t3 < 0) return -1;
      int s1 = t_ap(eS, t1);
      if (s1 < 0) return -1;
      int s2 = t_ap(s1, t2);
      if (s2 < 0) return -1;
      int t4 = montre("ext(S) ap    \t t4: ", t_ap(s2, t3));
      if (t4 < 0) return -1;
      int t5 = montre("ext(S) red g.\t t5: ", red(gauche_de(t4)));
      if (t5 < 0) return -1;
      int t6 = montre("ext(S) sym   \t t6: ", t_sym(t5));
      if (t6 < 0) return -1;
      int t7 = montre("ext(S) trans \t t7: ", t_trans(t6, t4));
      if (t7 < 0) return -1;
      int t8 = montre("ext(S) red d.\t t8: ", red(droite_de(t7)));
      if (t8 < 0) return -1;
      return t_trans(t7, t8);
    }
    default: signaler("Erreur ext: regle incorrecte\n"); return -1;
  }
}

}  // namespace

int abst(int v, int x) {
  return moteur("abst", abst1, v, x);
}

int ext(int x, int t, int ext_I, int ext_K, int ext_S) {
  return moteur("ext", ext1, x, t, ext_I, ext_K, ext_S);
}
