// The theorem stack: a main stack and an upper stack sharing one table of
// 128 cells, growing toward each other, and stack references into it.
#include "eqprover.h"

// Cells bas to N_PILE - 1 are the main stack, top at bas; cells 0 to haut are the upper one, top
// at haut. A push needs a free cell between them, hence haut + 1 < bas.
int pile[N_PILE];
int bas;
int haut;

void i_emp(int t) {
  if (haut + 1 < bas) {
    pile[--bas] = t;
  } else {
    signaler("Erreur: debordement de pile\n");
  }
}

int i_dep() {
  if (bas < N_PILE - 1) return pile[++bas];
  signaler("Erreur: pile vide\n");
  return -1;
}

void i_rep() {
  if (bas > N_PILE - 1) {
    signaler("Erreur: pile vide\n");
  } else if (haut + 1 < bas) {
    bas--;
    pile[bas] = pile[bas + 1];
  } else {
    signaler("Erreur: debordement de pile\n");
  }
}

void i_ech() {
  if (bas >= N_PILE - 1) {
    signaler("Erreur: pile vide\n");
    return;
  }
  int t = pile[bas];
  pile[bas] = pile[bas + 1];
  pile[bas + 1] = t;
}

void i_des() {
  if (bas < N_PILE - 1) {
    pile[++haut] = pile[bas++];
  } else {
    signaler("Erreur: pile vide\n");
  }
}

void i_mon() {
  if (haut < 0) {
    signaler("Erreur: pile superieure vide\n");
  } else {
    // No room check is needed: with no free cell left, bas - 1 is haut itself and the number stays
    // where it is.
    pile[--bas] = pile[haut--];
  }
}

int top(int n) {
  // The sum is made in long long so that an extreme n cannot overflow.
  long long i = static_cast<long long>(bas) + n;
  return i >= bas && i < N_PILE ? pile[i] : -1;
}

int ref_pile(int n) {
  long long i = static_cast<long long>(bas) - n;
  if (i > N_PILE - 1) {
    signaler("Erreur: reference de pile %d hors de la pile\n", n);
    return -1;
  }
  return pile[i];
}
