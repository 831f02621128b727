// Proof commands: reduce, normalise, lambda-normalise, reflexivity,
// abstraction, extensionality (with and without reduction), extensional
// reduction and the conditional.
#include "eqprover.h"

namespace {

// Operands that are theorem numbers; false (after lire_theoreme's message) when one is
// missing or names no slot, and the command is then not run.
bool lire_theoremes(int n, int *t, reference sorte) {
  // Reading stops at the first bad operand, so the later cells of t stay unset; callers leave
  // without reading them.
  for (int i = 0; i < n; i++)
    if (!lire_theoreme(&t[i], sorte)) return false;
  return true;
}

int lambda_normal(int n) {
  TRACE("t", n);
  const int t1 = TRACE("t1", red_lambda(gauche_de(n)));
  const int t2 = TRACE("t2", red_lambda(droite_de(n)));
  const int t3 = TRACE("t3", t_sym(t1));
  const int t4 = TRACE("t4", t_trans(t3, n));
  const int t5 = TRACE("t5", t_trans(t4, t2));
  return t5;
}

int ext_reduit(int v, const int *n) {
  ax_1 = n[4];
  ax_2 = n[5];
  const int t1 = TRACE("t1", ext(v, n[0], n[1], n[2], n[3]));
  if (t1 < 0) return -1;
  int x = gauche_de(t1), y = droite_de(t1);
  const int t2 = TRACE("t2", redu(x, n[4], n[5]));
  const int t3 = TRACE("t3", redu(y, n[4], n[5]));
  const int t4 = TRACE("t4", t_sym(t2));
  const int t5 = TRACE("t5", t_trans(t4, t1));
  const int t6 = TRACE("t6", t_trans(t5, t3));
  return t6;
}

int pas_conditionnelle(int cond) {
  signaler("Erreur: le theoreme %d n'est pas une equation conditionnelle\n", cond);
  return -1;
}

int conditionnel(int cond, int hyp, int ax) {
  const int t3 = TRACE("t3", t_ap(ax, hyp));
  const int t4 = TRACE("t4", simplif(t3));
  const int t5 = TRACE("t5", constr(ap(COND, gauche_de(hyp))));
  const int t6 = TRACE("t6", t_ap(t5, hyp));
  const int t7 = TRACE("t7", t_sym(t6));
  const int t8 = TRACE("t8", t_trans1(t7, t4));
  // Each side of cond is read at the step that uses it: the steps between
  // may fill cond when it is an empty slot.
  int gc = gauche_de(cond);
  if (gc < 0) return pas_conditionnelle(cond);
  const int t9 = TRACE("t9", constr(paires[gc].a));
  const int t10 = TRACE("t10", t_ap(t8, t9));
  const int t11 = TRACE("t11", simplif(t10));
  const int t12 = TRACE("t12", t_sym(t11));
  const int t13 = TRACE("t13", t_trans1(t12, cond));
  int dc = droite_de(cond);
  if (dc < 0) return pas_conditionnelle(cond);
  const int t14 = TRACE("t14", constr(paires[dc].a));
  const int t15 = TRACE("t15", t_ap(t8, t14));
  const int t16 = TRACE("t16", simplif(t15));
  const int t17 = TRACE("t17", t_trans1(t13, t16));
  return t17;
}

}  // namespace

bool commande_preuve(int c, int *res) {
  int t;
  bool ligne = true;  // c_ligne before the result
  int n[6];
  switch (c) {
    case 'r': t = red(readexpr()); break;
    case '=':
      if (!lire_theoremes(1, n, reference::resolue)) return true;
      t = simplif(n[0]);
      ligne = false;
      break;
    case '^':
      if (!lire_theoremes(1, n, reference::resolue)) return true;
      t = lambda_normal(n[0]);
      ligne = false;
      break;
    case 'c':
      t = constr(readexpr());
      ligne = false;
      break;
    case 'a': {
      int v = readexpr();
      int x = readexpr();
      t = abst(v, x);
      break;
    }
    case 'e': {
      int x = readexpr();
      if (!lire_theoremes(4, n, reference::resolue)) return true;
      t = ext(x, n[0], n[1], n[2], n[3]);
      break;
    }
    case 'R': {
      int x = readexpr();
      if (!lire_theoremes(2, n, reference::resolue)) return true;
      ax_1 = n[0];
      ax_2 = n[1];
      t = redu(x, n[0], n[1]);
      break;
    }
    case 'E': {
      int v = readexpr();
      if (!lire_theoremes(6, n, reference::resolue)) return true;
      t = ext_reduit(v, n);
      break;
    }
    case '!':
      if (!lire_theoremes(3, n, reference::aucune)) return true;
      t = conditionnel(n[0], n[1], n[2]);
      break;
    default: return false;
  }
  if (abandon) t = -1;  // work given up yields no theorem
  if (t < 0) echec();   // print_theorem below prints "*** Aucun theoreme -1"
  if (ligne) c_ligne();
  print_theorem(t);
  *res = t;
  return true;
}
