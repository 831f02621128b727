// Abstraction and extensionality: the theorem ([v]x) v = x, and the carrying
// of a whole proof over to the abstractions of its two sides.
#include "eqprover.h"

namespace {

int abst1(int v, int x) {
  if (v == x) {
    int t1 = constr(x);
    EXIGE(t1);
    return t_I(t1);
  }
  if (!occ(v, x)) {
    int t1 = constr(v);
    EXIGE(t1);
    int t2 = constr(x);
    EXIGE(t2);
    return t_K(t2, t1);
  }
  int f = paires[x].f, a = paires[x].a;
  if (a == v && !occ(v, f)) return constr(x);
  int t1 = abst(v, f);
  EXIGE(t1);
  int t2 = abst(v, a);
  EXIGE(t2);
  int t3 = t_ap(t1, t2);
  EXIGE(t3);
  int g1 = gauche_de(t1), g2 = gauche_de(t2);
  if (g1 < 0 || g2 < 0) return -1;
  int t4 = constr(paires[g1].f);
  EXIGE(t4);
  int t5 = constr(paires[g2].f);
  EXIGE(t5);
  int t6 = constr(v);
  EXIGE(t6);
  int t7 = t_S(t4, t5, t6);
  EXIGE(t7);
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

int ext1(int x, int t, int eI, int eK, int eS) {
  if (!dans_table(t)) return -1;
  const s_theoreme &th = theoremes[t];
  int a = gauche_de(t), b = droite_de(t);
  if (a == x && b == x) return constr(I);
  if (!occ(x, a) && !occ(x, b)) {
    int k = constr(K);
    EXIGE(k);
    return t_ap(k, t);
  }
  if (th.regle == 'A') return -1;
  int p1 = th.premisses[1], p2 = th.premisses[2], p3 = th.premisses[3];
  switch (th.regle) {
    case 's': {
      int t1 = ext(x, p1, eI, eK, eS);
      EXIGE(t1);
      return t_sym(t1);
    }
    case 't': {
      TRACE("t", t);
      TRACE("theoremes[t].premisses[1]", p1);
      TRACE("theoremes[t].premisses[2]", p2);
      int t1 = ext(x, p1, eI, eK, eS);
      TRACE("t1", t1);
      EXIGE(t1);
      int t2 = ext(x, p2, eI, eK, eS);
      TRACE("t2", t2);
      EXIGE(t2);
      TRACE("t1", t1);
      TRACE("theoremes[t].premisses[1]", p1);
      TRACE("theoremes[t].premisses[2]", p2);
      int te = t_trans(t1, t2);
      TRACE("te", te);
      return te;
    }
    case 'a': {
      int t1 = ext(x, p1, eI, eK, eS);
      EXIGE(t1);
      int t2 = ext(x, p2, eI, eK, eS);
      EXIGE(t2);
      int s = constr(S);
      EXIGE(s);
      int t3 = t_ap(s, t1);
      EXIGE(t3);
      return t_ap(t3, t2);
    }
    case 'I': {
      int t1 = ext(x, p1, eI, eK, eS);
      EXIGE(t1);
      int t2 = constr(droite_de(t1));
      EXIGE(t2);
      int t3 = t_I(t2);
      EXIGE(t3);
      int t4 = t_ap(eI, t1);
      EXIGE(t4);
      return t_trans(t4, t3);
    }
    case 'K': {
      int t1 = montre(nullptr, ext(x, p1, eI, eK, eS));
      EXIGE(t1);
      int t2 = montre(nullptr, ext(x, p2, eI, eK, eS));
      EXIGE(t2);
      int k1 = t_ap(eK, t1);
      EXIGE(k1);
      int t3 = montre(nullptr, t_ap(k1, t2));
      EXIGE(t3);
      int cd = constr(droite_de(t2));
      EXIGE(cd);
      int cb = constr(droite_de(t1));
      EXIGE(cb);
      int t4 = montre(nullptr, t_K(cb, cd));
      EXIGE(t4);
      int t5 = montre(nullptr, t_trans(t3, t4));
      EXIGE(t5);
      int t6 = montre(nullptr, red(gauche_de(t5)));
      EXIGE(t6);
      int t7 = montre(nullptr, t_sym(t6));
      EXIGE(t7);
      return t_trans(t7, t5);
    }
    case 'S': {
      int t1 = montre("ext(S) ext 1 \t t1: ", ext(x, p1, eI, eK, eS));
      EXIGE(t1);
      int t2 = montre("ext(S) ext 2 \t t2: ", ext(x, p2, eI, eK, eS));
      EXIGE(t2);
      int t3 = montre("ext(S) ext 3 \t t3: ", ext(x, p3, eI, eK, eS));
      EXIGE(t3);
      int s1 = t_ap(eS, t1);
      EXIGE(s1);
      int s2 = t_ap(s1, t2);
      EXIGE(s2);
      int t4 = montre("ext(S) ap    \t t4: ", t_ap(s2, t3));
      EXIGE(t4);
      int t5 = montre("ext(S) red g.\t t5: ", red(gauche_de(t4)));
      EXIGE(t5);
      int t6 = montre("ext(S) sym   \t t6: ", t_sym(t5));
      EXIGE(t6);
      int t7 = montre("ext(S) trans \t t7: ", t_trans(t6, t4));
      EXIGE(t7);
      int t8 = montre("ext(S) red d.\t t8: ", red(droite_de(t7)));
      EXIGE(t8);
      return t_trans(t7, t8);
    }
    default: printf("Erreur ext: regle incorrecte\n"); return -1;
  }
}

}  // namespace

int abst(int v, int x) {
  if (!entrer()) return -1;
  int t = abst1(v, x);
  sortir();
  return t;
}

int ext(int x, int t, int ext_I, int ext_K, int ext_S) {
  if (!entrer()) return -1;
  int r = ext1(x, t, ext_I, ext_K, ext_S);
  sortir();
  return r;
}
