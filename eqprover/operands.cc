// Operands of the commands: numbers read as "%d" and "%X" read them, file
// names, the rest of a line, and theorem numbers with stack references.
#include <cctype>

#include "eqprover.h"

int lire_hexa(FILE *f, unsigned long *v) {
  int c;
  do c = getc(f);
  while (c != EOF && isspace(c));
  if (c == EOF) return -1;
  if (c == '0') {
    int d = getc(f);
    if (d == 'x' || d == 'X') {
      c = getc(f);
      if (!isxdigit(c)) {  // "0x" alone reads as 0
        if (c != EOF) ungetc(c, f);
        *v = 0;
        return 1;
      }
    } else {
      if (d != EOF) ungetc(d, f);
    }
  }
  if (!isxdigit(c)) {
    ungetc(c, f);
    return 0;
  }
  unsigned long x = 0;
  while (c != EOF && isxdigit(c)) {
    x = ((x << 4) | static_cast<unsigned>(isdigit(c) ? c - '0' : toupper(c) - 'A' + 10)) & 0xFFFFFF;
    c = getc(f);
  }
  if (c != EOF) ungetc(c, f);
  *v = x;
  return 1;
}

// Reads a word up to white space into nom; false when there is none or it is
// too long (the rest of the word is then skipped).
bool lire_nom(char *nom) {
  int c;
  do c = getc(entree);
  while (c != EOF && isspace(c));
  int n = 0;
  bool trop_long = false;
  while (c != EOF && !isspace(c)) {
    if (n < NOM_MAX)
      nom[n++] = static_cast<char>(c);
    else
      trop_long = true;
    c = getc(entree);
  }
  if (c != EOF) ungetc(c, entree);
  nom[n] = 0;
  if (trop_long) {
    printf("Erreur: nom de fichier de plus de %d caracteres\n", NOM_MAX);
    return false;
  }
  if (n == 0) {
    printf("Erreur: nom de fichier attendu\n");
    return false;
  }
  return true;
}

void fin_de_ligne() {
  int c;
  do c = getc(entree);
  while (c != '\n' && c != EOF);
}

int lire_nombre(FILE *f, int *n) {
  int c;
  do c = getc(f);
  while (c != EOF && isspace(c));
  if (c == EOF) return -1;
  bool moins = false;
  if (c == '+' || c == '-') {
    moins = c == '-';
    c = getc(f);
    if (c == EOF) return -1;
  }
  if (!isdigit(c)) {
    ungetc(c, f);
    return 0;
  }
  long v = 0;
  while (c != EOF && isdigit(c)) {
    if (v < 1000000000L) v = v * 10 + (c - '0');  // larger numbers saturate
    c = getc(f);
  }
  if (c != EOF) ungetc(c, f);
  *n = static_cast<int>(moins ? -v : v);
  return 1;
}

// A theorem number operand: read, resolved if it may be a stack reference,
// and checked against the table; -1 after a message otherwise.
int lire_theoreme(bool reference) {
  int n;
  int lu = lire_nombre(entree, &n);
  if (lu <= 0) {
    printf("Erreur: numero de theoreme attendu\n");
    return -1;
  }
  if (reference && n <= 0) return ref_pile(n);
  if (!dans_table(n)) {
    printf("Erreur: theoreme %d hors table\n", n);
    return -1;
  }
  return n;
}
