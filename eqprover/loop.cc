// Command loop and start-up: options, streams, the map file, and the
// commands that enter, show, push and copy theorems.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "eqprover.h"

long flags;
FILE *entree;
FILE *sortie;
FILE *clavier;

namespace {

bool echecs;  // a failure message was printed during the run

void copier(int *res) {
  int n;
  if (!lire_theoreme(&n, reference::resolue)) return;
  if (!dans_table(*res)) {
    signaler("Erreur: pas de theoreme courant\n");
    return;
  }
  TRACE("res", *res);
  noter_copie(*res);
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

void break_debug() {}

void alloc_theoremes() {}

void map() {
  FILE *f = fopen("eqp.map", "w");
  if (!f) {         // start-up goes on: no step of a proof failed
    int e = errno;  // the message itself must not change the report
    informer("Impossible d'ouvrir le fichier map\n");
    fflush(stdout);
    errno = e;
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
  if (!clavier) clavier = stdin;
  expr_reset();
  output_reset();
  theorem_reset();
  entree = clavier;
  sortie = stdout;
  alloc_theoremes();
  bas = N_PILE;
  haut = -1;
  routine_reset();
  flags = 0x0074;
  niveau = 0;
  budget_reset();
}

int saisir_theoreme() {
  // A file that ends right after d leaves its number to the keyboard.
  if (prochain(entree) == EOF) {
    if (entree == clavier) return -1;
    retour_clavier();
    if (prochain(entree) == EOF) return -1;
  }
  int n;
  if (!lire_theoreme(&n, reference::aucune)) {
    fin_de_ligne();
    return -1;
  }
  int c;
  do c = getc(entree);
  while (c == ' ' || c == '\t' || c == ':');
  char regle = static_cast<char>(c);
  int k = arite(regle);
  if (k < 0) {
    signaler("Erreur: regle %c non definie\n", regle);
    if (c != '\n') fin_de_ligne();
    return -1;
  }
  int p[4] = {0, 0, 0, 0};
  for (int i = 1; i <= k; i++) {
    if (lire_nombre(entree, &p[i]) <= 0) {
      signaler("Erreur: premisse %d du theoreme %d illisible\n", i, n);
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

namespace {

void commandes() {
  int res = -1;  // the current theorem; -1 before the first
  char nom[NOM_MAX + 1];
  for (;;) {
    if (relecture_arretee()) return;
    int c = getc(entree);
    if (c == EOF) {
      if (entree == clavier) return;  // the end of the keyboard's input ends the run
      retour_clavier();
      continue;
    }
    budget_reset();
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
          flags = static_cast<long>(v);
        else
          signaler("Erreur: valeur hexadecimale attendue apres F\n");
        break;
      }
      case 's':
        // A replay writes no file; `s -` only prints.
        if (lire_nom(nom) && (!relecture_en_cours() || strcmp(nom, "-") == 0)) sauver(nom);
        break;
      case 'l':
        if (lire_nom(nom)) charger(nom);
        break;
      case 't': {
        int n;
        if (lire_theoreme(&n, reference::aucune)) afficher(&res, n, false);
        break;
      }
      case 'd': saisir_theoreme(); break;
      case '\'':
        if (dans_table(res))
          i_emp(res);
        else
          signaler("Erreur: pas de theoreme courant\n");
        break;
      case '>': copier(&res); break;
      case '<': c_routine(); break;
      case '&': c_immediate(); break;
      default:
        if (!commande_preuve(c, &res)) {
          break_debug();
          signaler("Commande %c incorrecte\n", c);
        }
    }
  }
}

}  // namespace

// The command loop runs on a stack of its own, made for the nesting bounds
// of the readers and the engine.
void test1() {
  sur_grande_pile(commandes);
}

void echec() {
  echecs = true;
}

bool run_en_echec() {
  return echecs;
}

void vsignaler(const char *format, va_list args) {
  echec();
  vimprimer(format, args);
}

void informer(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vimprimer(format, args);
  va_end(args);
}

void signaler(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vsignaler(format, args);
  va_end(args);
}

int eqp_main() {
  preparer_plateforme();
  printf("Demonstration de theoremes de logique combinatoire\n");
  map();
  init();
  test1();
  return run_en_echec() ? 1 : 0;
}
