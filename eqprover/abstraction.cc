// Abstraction and extensionality: the theorem ([v]x) v = x, and the carrying
// of a whole proof over to the abstractions of its two sides.
#include "eqprover.h"

namespace {

// With trace points on, the K and S cases show each theorem as it is made.
int montre(const char *entete, int t) {
  if (flags & 0x0008) {
    if (entete) ecrire_s(entete);
    print_theorem(t);
  }
  return t;
}

}  // namespace

// The recursion follows the expression, whose depth is below the node
// table's size.
int abst(int v, int x) {
  garde appel(__func__, v, x);
  if (!appel) return -1;
  if (v == x) {
    ETAPE_MUETTE(t1, constr(x));
    return t_I(t1);
  }
  if (!occ(v, x)) {
    ETAPE_MUETTE(t1, constr(v));
    ETAPE_MUETTE(t2, constr(x));
    return t_K(t2, t1);
  }
  const int f = paires[x].f, a = paires[x].a;
  if (a == v && !occ(v, f)) return constr(x);
  ETAPE_MUETTE(t1, abst(v, f));
  ETAPE_MUETTE(t2, abst(v, a));
  ETAPE_MUETTE(t3, t_ap(t1, t2));
  ETAPE_MUETTE(g1, gauche_de(t1));
  ETAPE_MUETTE(t4, constr(paires[g1].f));
  ETAPE_MUETTE(g2, gauche_de(t2));
  ETAPE_MUETTE(t5, constr(paires[g2].f));
  ETAPE_MUETTE(t6, constr(v));
  ETAPE_MUETTE(t7, t_S(t4, t5, t6));
  return t_trans(t7, t3);
}

// The recursion follows the proof of t through its premisses, which may be
// any slots (a theorem entered by number can name itself): a proof that
// comes back to a theorem with nothing made is a cycle, which the guard
// stops.
int ext(int x, int t, int eI, int eK, int eS) {
  garde appel(__func__, x, t, eI, eK, eS);
  if (!appel) return -1;
  if (!dans_table(t)) return -1;
  const s_theoreme &th = theoremes[t];
  const int a = gauche_de(t), b = droite_de(t);
  if (a == x && b == x) return constr(I);
  if (!occ(x, a) && !occ(x, b)) {
    ETAPE_MUETTE(k, constr(K));
    return t_ap(k, t);
  }
  if (th.regle == 'A') return -1;
  const int p1 = th.premisses[1], p2 = th.premisses[2], p3 = th.premisses[3];
  switch (th.regle) {
    case 's': {
      ETAPE_MUETTE(t1, ext(x, p1, eI, eK, eS));
      return t_sym(t1);
    }
    case 't': {
      TRACE("t", t);
      TRACE("theoremes[t].premisses[1]", p1);
      TRACE("theoremes[t].premisses[2]", p2);
      ETAPE(t1, ext(x, p1, eI, eK, eS));
      ETAPE(t2, ext(x, p2, eI, eK, eS));
      TRACE("t1", t1);
      TRACE("theoremes[t].premisses[1]", p1);
      TRACE("theoremes[t].premisses[2]", p2);
      return TRACE("te", t_trans(t1, t2));
    }
    case 'a': {
      ETAPE_MUETTE(t1, ext(x, p1, eI, eK, eS));
      ETAPE_MUETTE(t2, ext(x, p2, eI, eK, eS));
      ETAPE_MUETTE(s, constr(S));
      ETAPE_MUETTE(t3, t_ap(s, t1));
      return t_ap(t3, t2);
    }
    case 'I': {
      ETAPE_MUETTE(t1, ext(x, p1, eI, eK, eS));
      ETAPE_MUETTE(t2, constr(droite_de(t1)));
      ETAPE_MUETTE(t3, t_I(t2));
      ETAPE_MUETTE(t4, t_ap(eI, t1));
      return t_trans(t4, t3);
    }
    case 'K': {
      ETAPE_MUETTE(t1, montre(nullptr, ext(x, p1, eI, eK, eS)));
      ETAPE_MUETTE(t2, montre(nullptr, ext(x, p2, eI, eK, eS)));
      ETAPE_MUETTE(k1, t_ap(eK, t1));
      ETAPE_MUETTE(t3, montre(nullptr, t_ap(k1, t2)));
      ETAPE_MUETTE(cd, constr(droite_de(t2)));
      ETAPE_MUETTE(cb, constr(droite_de(t1)));
      ETAPE_MUETTE(t4, montre(nullptr, t_K(cb, cd)));
      ETAPE_MUETTE(t5, montre(nullptr, t_trans(t3, t4)));
      ETAPE_MUETTE(t6, montre(nullptr, red(gauche_de(t5))));
      ETAPE_MUETTE(t7, montre(nullptr, t_sym(t6)));
      return t_trans(t7, t5);
    }
    case 'S': {
      ETAPE_MUETTE(t1, montre("ext(S) ext 1 \t t1: ", ext(x, p1, eI, eK, eS)));
      ETAPE_MUETTE(t2, montre("ext(S) ext 2 \t t2: ", ext(x, p2, eI, eK, eS)));
      ETAPE_MUETTE(t3, montre("ext(S) ext 3 \t t3: ", ext(x, p3, eI, eK, eS)));
      ETAPE_MUETTE(s1, t_ap(eS, t1));
      ETAPE_MUETTE(s2, t_ap(s1, t2));
      ETAPE_MUETTE(t4, montre("ext(S) ap    \t t4: ", t_ap(s2, t3)));
      ETAPE_MUETTE(t5, montre("ext(S) red g.\t t5: ", red(gauche_de(t4))));
      ETAPE_MUETTE(t6, montre("ext(S) sym   \t t6: ", t_sym(t5)));
      ETAPE_MUETTE(t7, montre("ext(S) trans \t t7: ", t_trans(t6, t4)));
      ETAPE_MUETTE(t8, montre("ext(S) red d.\t t8: ", red(droite_de(t7))));
      return t_trans(t7, t8);
    }
    default: signaler("Erreur ext: regle incorrecte\n"); return -1;
  }
}
