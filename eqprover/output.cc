// Output of expressions: the buffer that every printed expression and
// theorem line goes through on its way to `sortie`, the two printed forms
// of an expression, and the formatted messages of the standard output.  A
// replay sends all of it into its sink instead, or formats none of it.
#include <cerrno>
#include <cstring>
#include <string>

#include "eqprover.h"
#include "replay.h"

namespace {

// Outside a replay: `sortie` and the standard output.  In a replay: the
// sink's text, or nothing at all once `muet` is set (a silent replay, or a
// sink that is full).
bool detourne;
sortie_texte *puits;
bool muet;

// Appends to the sink, which stops taking text at its limit.
void verser(const char *p, size_t n) {
  if (muet) return;
  if (puits->texte.size() + n > puits->limite) {
    n = puits->limite - puits->texte.size();
    puits->tronquee = true;
    muet = true;
  }
  puits->texte.append(p, n);
}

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
  if (muet) return;
  car(c);
}

void ecrire_s(const char *s) {
  if (muet) return;
  while (*s) car(*s++);
}

void ecrire_d(int n) {
  if (muet) return;
  char chiffres[12];
  int i = sizeof chiffres;
  unsigned long long v = n < 0 ? -static_cast<long long>(n) : n;
  do chiffres[--i] = static_cast<char>('0' + v % 10);
  while (v /= 10);
  if (n < 0) chiffres[--i] = '-';
  for (; i < static_cast<int>(sizeof chiffres); i++) car(chiffres[i]);
}

void vider_sortie() {
  if (lg && detourne)
    verser(tampon, lg);
  else if (lg)
    fwrite(tampon, 1, lg, sortie);
  lg = 0;
}

void ecrire_printexpr(int x) {
  if (!muet) printexpr1(x);
}

void ecrire_pfrexpr(int x) {
  if (!muet) pfrexpr1(x);
}

void vimprimer(const char *format, va_list args) {
  if (!detourne) {
    vprintf(format, args);
    return;
  }
  if (muet) return;  // nothing is formatted that would be thrown away
  va_list copie;
  va_copy(copie, args);
  char court[256];
  int n = vsnprintf(court, sizeof court, format, args);
  if (n >= static_cast<int>(sizeof court)) {
    std::string long_(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(long_.data(), long_.size(), format, copie);
    verser(long_.data(), static_cast<size_t>(n));
  } else if (n > 0) {
    verser(court, static_cast<size_t>(n));
  }
  va_end(copie);
}

void imprimer(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vimprimer(format, args);
  va_end(args);
}

void imprimer_systeme(const char *prefixe, int erreur) {
  if (!detourne) {
    fflush(stdout);
    errno = erreur;
    perror(prefixe);
    return;
  }
  imprimer("%s: %s\n", prefixe, strerror(erreur));
}

void detourner_sortie(sortie_texte *vers) {
  vider_sortie();
  detourne = true;
  puits = vers;
  muet = vers == nullptr;
}

void retablir_sortie() {
  lg = 0;
  detourne = false;
  puits = nullptr;
  muet = false;
}

void printexpr(int x) {
  ecrire_printexpr(x);
  vider_sortie();
}

void pfrexpr(int x) {
  ecrire_pfrexpr(x);
  vider_sortie();
}
