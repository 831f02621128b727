// Output of expressions: the buffer that every printed expression and
// theorem line goes through on its way to `sortie`, and the two printed
// forms of an expression.
#include "eqprover.h"

namespace {

// Printing goes through a buffer that is written out at the end of each
// printed expression or theorem line, and whenever it is full.  Every
// expression is printed whole, however many nodes a shared one stands for.
char tampon[1 << 16];
size_t lg;

inline void car(int c) {
  if (lg == sizeof tampon) vider_sortie();
  tampon[lg++] = static_cast<char>(c);
}

void ecrire_atome(int x, bool second) {
  uint16_t u = static_cast<uint16_t>(x);
  car(u & 0xFF);
  if (second) car((u >> 8) & 0x7F);
}

// The printers recurse into the parts of a node, which are older than the
// node: no expression is deeper than the node table is long.
void printexpr1(int x) {
  if (x < 0) {
    ecrire_atome(x, true);
    return;
  }
  car('(');
  printexpr1(paires[x].f);
  car(' ');
  printexpr1(paires[x].a);
  car(')');
}

void pfrexpr1(int x) {
  if (x < 0) {
    ecrire_atome(x, false);
    return;
  }
  car('-');
  pfrexpr1(paires[x].f);
  pfrexpr1(paires[x].a);
}

}  // namespace

void output_reset() {
  lg = 0;
}

void ecrire_c(int c) {
  car(c);
}

void ecrire_s(const char *s) {
  while (*s) car(*s++);
}

void ecrire_d(int n) {
  char chiffres[12];
  int i = sizeof chiffres;
  unsigned long long v = n < 0 ? -static_cast<long long>(n) : n;
  do chiffres[--i] = static_cast<char>('0' + v % 10);
  while (v /= 10);
  if (n < 0) chiffres[--i] = '-';
  for (; i < static_cast<int>(sizeof chiffres); i++) car(chiffres[i]);
}

void vider_sortie() {
  if (lg) fwrite(tampon, 1, lg, sortie);
  lg = 0;
}

void ecrire_printexpr(int x) {
  printexpr1(x);
}

void ecrire_pfrexpr(int x) {
  pfrexpr1(x);
}

void printexpr(int x) {
  ecrire_printexpr(x);
  vider_sortie();
}

void pfrexpr(int x) {
  ecrire_pfrexpr(x);
  vider_sortie();
}
