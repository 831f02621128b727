// Operands of the commands: numbers read as "%d" and "%X" read them, file
// names, the rest of a line, and theorem numbers with stack references.
#include <algorithm>
#include <cctype>
#include <climits>

#include "eqprover.h"

namespace {

// White space is skipped before every operand, newlines included; the
// first other character is returned (EOF at the end of the input).
int apres_blancs(FILE *f) {
  int c;
  do c = getc(f);
  while (c != EOF && isspace(c));
  return c;
}

// Digits pile up to just past the int range and stay there, so a number of
// any length beyond it is outside every table.
constexpr long long HORS_INT = static_cast<long long>(INT_MAX) + 1;

long long chiffre(long long v, int c) {
  return v < HORS_INT ? std::min(v * 10 + (c - '0'), HORS_INT) : v;
}

int entier(bool moins, long long v) {
  if (moins) return v >= HORS_INT ? INT_MIN : static_cast<int>(-v);
  return v >= HORS_INT ? INT_MAX : static_cast<int>(v);
}

int valeur_hexa(int c) {
  return isdigit(c) ? c - '0' : toupper(c) - 'A' + 10;
}

// The start of a number: white space skipped, then an optional sign.  The
// first character after the sign is returned (EOF at the end of the input).
int debut_nombre(FILE *f, bool *moins) {
  int c = apres_blancs(f);
  *moins = c == '-';
  if (c == '+' || c == '-') c = getc(f);
  return c;
}

}  // namespace

int prochain(FILE *f) {
  int c = apres_blancs(f);
  if (c != EOF) ungetc(c, f);
  return c;
}

int lire_nombre(FILE *f, int *n) {
  bool moins;
  int c = debut_nombre(f, &moins);
  if (c == EOF) return -1;
  if (!isdigit(c)) {
    ungetc(c, f);
    return 0;
  }
  long long v = 0;
  for (; c != EOF && isdigit(c); c = getc(f)) v = chiffre(v, c);
  if (c != EOF) ungetc(c, f);
  *n = entier(moins, v);
  return 1;
}

const char *lire_entier(const char *p, int *n) {
  while (isspace(static_cast<unsigned char>(*p))) p++;
  bool moins = *p == '-';
  if (*p == '+' || *p == '-') p++;
  if (!isdigit(static_cast<unsigned char>(*p))) return nullptr;
  long long v = 0;
  for (; isdigit(static_cast<unsigned char>(*p)); p++) v = chiffre(v, *p);
  *n = entier(moins, v);
  return p;
}

// "%X": an optional sign, an optional 0x, hexadecimal digits.  Only the
// bits of MASQUE_OPTIONS are kept, and a minus sign negates the value in
// those bits as an unsigned conversion does: -1 is all ones.
int lire_hexa(FILE *f, unsigned long *v) {
  bool moins;
  int c = debut_nombre(f, &moins);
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
    } else if (d != EOF) {
      ungetc(d, f);
    }
  }
  if (!isxdigit(c)) {
    if (c != EOF) ungetc(c, f);
    return 0;
  }
  unsigned long x = 0;
  for (; c != EOF && isxdigit(c); c = getc(f))
    x = ((x << 4) | static_cast<unsigned long>(valeur_hexa(c))) & MASQUE_OPTIONS;
  if (c != EOF) ungetc(c, f);
  *v = moins ? (0 - x) & MASQUE_OPTIONS : x;
  return 1;
}

// Reads a word up to white space into nom; false when there is none or it is
// too long (the rest of the word is then skipped).
bool lire_nom(char *nom) {
  int c = apres_blancs(entree);
  int n = 0;
  bool trop_long = false;
  for (; c != EOF && !isspace(c); c = getc(entree)) {
    if (n < NOM_MAX)
      nom[n++] = static_cast<char>(c);
    else
      trop_long = true;
  }
  if (c != EOF) ungetc(c, entree);
  nom[n] = 0;
  if (trop_long) {
    signaler("Erreur: nom de fichier de plus de %d caracteres\n", NOM_MAX);
    return false;
  }
  if (n == 0) {
    signaler("Erreur: nom de fichier attendu\n");
    return false;
  }
  return true;
}

void fin_de_ligne() {
  int c;
  do c = getc(entree);
  while (c != '\n' && c != EOF);
}

bool lire_theoreme(int *t, reference sorte) {
  int n;
  if (lire_nombre(entree, &n) <= 0) {
    signaler("Erreur: numero de theoreme attendu\n");
    return false;
  }
  if (n <= 0 && sorte == reference::resolue) {
    *t = ref_pile(n);  // below the bottom of the stack: -1, reported by ref_pile
    return *t >= 0;
  }
  if (!dans_table(n)) {
    signaler("Erreur: theoreme %d hors table\n", n);
    return false;
  }
  *t = n;
  return true;
}
