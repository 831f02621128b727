// Command loop and start-up: options, streams, the theorem stack, trace
// points, and the commands that enter, show, push, copy, save and load
// theorems.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "eqprover.h"

long flags;
FILE *entree;
FILE *sortie;
int niveau;
int pile[N_PILE];
int bas;
int haut;
int abandon;

namespace {

int profondeur;      // engine calls in progress for the current command
long appels_moteur;  // engine calls made by the current command

constexpr int NOM_MAX = 199;  // longest file name taken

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

void retour_clavier() {
  if (entree != stdin) fclose(entree);
  entree = stdin;
}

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

// Save: a regular file (or a new one) is replaced only once the whole list
// is written, by writing a file beside it and renaming it over the old one.
void sauver(const char *nom) {
  if (strcmp(nom, "-") == 0) {
    FILE *garde = sortie;
    sortie = stdout;
    print_theorems();
    sortie = garde;
    return;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(nom, ec);
  bool existe = !ec && fs::exists(st);
  bool direct = existe && !fs::is_regular_file(st) && !fs::is_directory(st);
  // A link to a list replaces the list it names, not the link.
  fs::path vrai = existe && fs::is_symlink(fs::symlink_status(nom, ec)) ? fs::canonical(nom, ec)
                                                                        : fs::path(nom);
  if (ec) vrai = nom;
  std::string cible = direct ? std::string(nom) : vrai.string() + ".tmp";
  FILE *f = nullptr;
  if (existe && fs::is_directory(st)) {
    errno = EISDIR;
  } else {
    f = fopen(cible.c_str(), "w");
  }
  if (!f) {
    printf("Erreur fopen %s\n", nom);
    fflush(stdout);
    perror("fopen");
    return;
  }
  FILE *garde = sortie;
  sortie = f;
  print_theorems();
  sortie = garde;
  putc('\n', f);
  bool ok = !ferror(f);
  ok = fflush(f) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (ok && !direct) {
    if (existe) fs::permissions(cible, st.permissions(), ec);
    fs::rename(cible, vrai, ec);
    ok = !ec;
  }
  if (!ok) {
    if (!direct) fs::remove(cible, ec);
    printf("Erreur fclose %s\n", nom);
  }
}

void charger(const char *nom) {
  FILE *f = fopen(nom, "r");
  if (!f) {
    printf("Erreur fopen %s\n", nom);
    fflush(stdout);
    perror("fopen");
    return;
  }
  if (entree != stdin) fclose(entree);
  entree = f;
}

void copier(int *res, int n) {
  if (!dans_table(*res)) {
    printf("Erreur: pas de theoreme courant\n");
    return;
  }
  if (n < 0) return;
  if (!valide(*res)) {
    printf("Erreur: theoreme %d vide, rien a copier\n", *res);
    return;
  }
  TRACE("res", *res);
  poser(n, theoremes[*res]);
  TRACE("t", n);
  *res = n;
  TRACE("res", *res);
}

void afficher(int *res, int t, bool ligne) {
  if (ligne) c_ligne();
  print_theorem(t);
  *res = t;
}

}  // namespace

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

int ref_pile(int n) {
  long i = static_cast<long>(bas) - n;
  if (i > N_PILE - 1) {
    printf("Erreur: reference de pile %d hors de la pile\n", n);
    return -1;
  }
  return pile[i];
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

int trace(const char *file, int line, const char *label, int t) {
  if (flags & 0x0008) {
    const char *base = strrchr(file, '/');
    indent();
    printf("tr %s(%d) %s: ", base ? base + 1 : file, line, label);
    print_theorem(t);
  }
  return t;
}

bool entrer() {
  if (abandon) return false;
  if (profondeur >= MAX_PROFONDEUR) {
    printf("Erreur: recursion trop profonde (%d appels imbriques), commande abandonnee\n",
           MAX_PROFONDEUR);
    abandon = 1;
    return false;
  }
  if (++appels_moteur > MAX_APPELS_MOTEUR) {
    printf("Erreur: plus de %ld etapes de preuve, commande abandonnee\n", MAX_APPELS_MOTEUR);
    abandon = 1;
    return false;
  }
  profondeur++;
  return true;
}

void sortir() {
  profondeur--;
}

void c_ligne() {
  if (flags & 0x0100) printf("\n");
}

// Deep reductions nest thousands of levels: past MAX_BARRES levels the
// indentation draws MAX_BARRES bars and the count of the levels left out.
constexpr int MAX_BARRES = 50;

void indent() {
  int n = niveau + 1;
  for (int i = 0; i < n && i < MAX_BARRES; i++) fputs(" | ", stdout);
  if (n > MAX_BARRES) printf("+%d ", n - MAX_BARRES);
}

void break_debug() {}

void alloc_theoremes() {}

void i_emp(int t) {
  if (haut + 1 < bas) {
    pile[--bas] = t;
  } else {
    printf("Erreur: debordement de pile\n");
  }
}

int i_dep() {
  if (bas < N_PILE - 1) return pile[++bas];
  printf("Erreur: pile vide\n");
  return -1;
}

void i_rep() {
  if (bas > N_PILE - 1) {
    printf("Erreur: pile vide\n");
  } else if (haut + 1 < bas) {
    bas--;
    pile[bas] = pile[bas + 1];
  } else {
    printf("Erreur: debordement de pile\n");
  }
}

void i_ech() {
  if (bas >= N_PILE - 1) {
    printf("Erreur: pile vide\n");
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
    printf("Erreur: pile vide\n");
  }
}

void i_mon() {
  if (haut < 0) {
    printf("Erreur: pile superieure vide\n");
  } else {
    pile[--bas] = pile[haut--];
  }
}

int top(int n) {
  long i = static_cast<long>(bas) + n;
  return i >= bas && i < N_PILE ? pile[i] : -1;
}

void map() {
  FILE *f = fopen("eqp.map", "w");
  if (!f) {
    printf("Impossible d'ouvrir le fichier map\n");
    fflush(stdout);
    perror("fopen");
    return;
  }
  auto adr = [](auto *fn) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(fn) & 0xFFFFFFFFu);
  };
  fprintf(f, "%4X readeq\n", adr(&readeq));
  fprintf(f, "%4X abstract\n", adr(&abstract));
  fprintf(f, "%4X occ\n", adr(&occ));
  fprintf(f, "%4X interp\n", adr(&interp));
  fprintf(f, "%4X print_theorem\n", adr(&print_theorem));
  fprintf(f, "%4X print_theorems\n", adr(&print_theorems));
  fprintf(f, "%4X alloc_theoremes\n", adr(&alloc_theoremes));
  fprintf(f, "%4X break_debug\n", adr(&break_debug));
  fclose(f);
}

void init() {
  expr_reset();
  theorem_reset();
  entree = stdin;
  sortie = stdout;
  alloc_theoremes();
  bas = N_PILE;
  haut = -1;
  routine_reset();
  flags = 0x0074;
  niveau = 0;
  abandon = 0;
  profondeur = 0;
  appels_moteur = 0;
}

int saisir_theoreme() {
  int n;
  int lu = lire_nombre(entree, &n);
  if (lu < 0 && entree != stdin) {
    retour_clavier();
    lu = lire_nombre(entree, &n);
  }
  if (lu < 0) return -1;
  if (lu == 0 || !dans_table(n)) {
    if (lu == 0)
      printf("Erreur: numero de theoreme attendu\n");
    else
      printf("Erreur: theoreme %d hors table\n", n);
    fin_de_ligne();
    return -1;
  }
  int c;
  do c = getc(entree);
  while (c == ' ' || c == '\t' || c == ':');
  char regle = static_cast<char>(c);
  int k = arite(regle);
  if (k < 0) {
    printf("Erreur: regle %c non definie\n", regle);
    if (c != '\n') fin_de_ligne();
    return -1;
  }
  int p[4] = {0, 0, 0, 0};
  for (int i = 1; i <= k; i++) {
    if (lire_nombre(entree, &p[i]) <= 0) {
      printf("Erreur: premisse %d du theoreme %d illisible\n", i, n);
      fin_de_ligne();
      return -1;
    }
  }
  if (regle == 'A') {
    int x, y;
    if (readeq(&x, &y)) d_axiom(n, x, y);
  } else {
    dem(n, regle, p);
  }
  if (flags & 0x0004) print_theorem(n);
  fin_de_ligne();
  return 1;
}

void test1() {
  int res = -1;  // the current theorem; -1 before the first
  char nom[NOM_MAX + 1];
  for (;;) {
    int c = getc(entree);
    if (c == EOF) {
      if (entree == stdin) return;  // the end of the standard input ends the run
      retour_clavier();
      continue;
    }
    abandon = 0;
    profondeur = 0;
    appels_moteur = 0;
    switch (c) {
      case '\0':
      case '\t':
      case '\n':
      case '\r':
      case ' ': break;
      case 'q': return;
      case 'F': {
        unsigned long v;
        if (lire_hexa(entree, &v) > 0)
          flags = static_cast<long>(v & 0xFFFF);
        else
          printf("Erreur: valeur hexadecimale attendue apres F\n");
        break;
      }
      case 's':
        if (lire_nom(nom)) sauver(nom);
        break;
      case 'l':
        if (lire_nom(nom)) charger(nom);
        break;
      case 't': {
        int n = lire_theoreme(false);
        if (n >= 0) afficher(&res, n, false);
        break;
      }
      case 'd': saisir_theoreme(); break;
      case '\'':
        if (dans_table(res))
          i_emp(res);
        else
          printf("Erreur: pas de theoreme courant\n");
        break;
      case '>': copier(&res, lire_theoreme(true)); break;
      case '<': c_routine(); break;
      case '&': c_immediate(); break;
      default:
        if (!commande_preuve(c, &res)) {
          break_debug();
          printf("Commande %c incorrecte\n", c);
        }
    }
  }
}

int eqp_main() {
  printf("Demonstration de theoremes de logique combinatoire\n");
  map();
  init();
  test1();
  return 0;
}
