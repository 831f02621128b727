// Proof commands: reduce, normalise, lambda-normalise, reflexivity,
// abstraction, extensionality (with and without reduction), extensional
// reduction and the conditional.
#include "eqprover.h"

namespace {

// Operands that are theorem numbers; false (after lire_theoreme's message) when one is
// missing or names no slot, and the command is then not run.
bool lire_theoremes(int n, int *t, reference sorte) {
  for (int i = 0; i < n; i++)
    if (!lire_theoreme(&t[i], sorte)) return false;
  return true;
}

int lambda_normal(int n) {
  TRACE("t", n);
  int t1 = red_lambda(gauche_de(n));
  TRACE("t1", t1);
  int t2 = red_lambda(droite_de(n));
  TRACE("t2", t2);
  int t3 = t_sym(t1);
  TRACE("t3", t3);
  int t4 = t_trans(t3, n);
  TRACE("t4", t4);
  int t5 = t_trans(t4, t2);
  TRACE("t5", t5);
  return t5;
}

int ext_reduit(int v, const int *n) {
  ax_1 = n[4];
  ax_2 = n[5];
  int t1 = ext(v, n[0], n[1], n[2], n[3]);
  TRACE("t1", t1);
  if (t1 < 0) return -1;
  int x = gauche_de(t1), y = droite_de(t1);
  int t2 = redu(x, n[4], n[5]);
  TRACE("t2", t2);
  int t3 = redu(y, n[4], n[5]);
  TRACE("t3", t3);
  int t4 = t_sym(t2);
  TRACE("t4", t4);
  int t5 = t_trans(t4, t1);
  TRACE("t5", t5);
  int t6 = t_trans(t5, t3);
  TRACE("t6", t6);
  return t6;
}

int pas_conditionnelle(int cond) {
  signaler("Erreur: le theoreme %d n'est pas une equation conditionnelle\n", cond);
  return -1;
}

int conditionnel(int cond, int hyp, int ax) {
  int t3 = t_ap(ax, hyp);
  TRACE("t3", t3);
  int t4 = simplif(t3);
  TRACE("t4", t4);
  int t5 = constr(ap(COND, gauche_de(hyp)));
  TRACE("t5", t5);
  int t6 = t_ap(t5, hyp);
  TRACE("t6", t6);
  int t7 = t_sym(t6);
  TRACE("t7", t7);
  int t8 = t_trans1(t7, t4);
  TRACE("t8", t8);
  // Each side of cond is read at the step that uses it: the steps between
  // may fill cond when it is an empty slot.
  int gc = gauche_de(cond);
  if (gc < 0) return pas_conditionnelle(cond);
  int t9 = constr(paires[gc].a);
  TRACE("t9", t9);
  int t10 = t_ap(t8, t9);
  TRACE("t10", t10);
  int t11 = simplif(t10);
  TRACE("t11", t11);
  int t12 = t_sym(t11);
  TRACE("t12", t12);
  int t13 = t_trans1(t12, cond);
  TRACE("t13", t13);
  int dc = droite_de(cond);
  if (dc < 0) return pas_conditionnelle(cond);
  int t14 = constr(paires[dc].a);
  TRACE("t14", t14);
  int t15 = t_ap(t8, t14);
  TRACE("t15", t15);
  int t16 = simplif(t15);
  TRACE("t16", t16);
  int t17 = t_trans1(t13, t16);
  TRACE("t17", t17);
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
