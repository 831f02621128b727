// Files: the save of the theorem list, the load of a command file, and the
// return to the keyboard at the end of a loaded file.
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "eqprover.h"

void signaler_fopen(const char *format, ...) {
  int e = errno;  // the message itself must not change the report
  va_list args;
  va_start(args, format);
  vsignaler(format, args);
  va_end(args);
  imprimer_systeme("fopen", e);
}

namespace {

void ecrire_liste(FILE *f) {
  FILE *garde = sortie;
  sortie = f;
  print_theorems();
  sortie = garde;
}

}  // namespace

void retour_clavier() {
  if (entree != clavier) fclose(entree);
  entree = clavier;
}

// Save: the list, then an empty line; the old file is replaced only once
// the whole list is written (see ouvrir_sauvegarde).
void sauver(const char *nom) {
  if (strcmp(nom, "-") == 0) {
    ecrire_liste(stdout);
    return;
  }
  FILE *f = ouvrir_sauvegarde(nom);
  if (!f) {
    signaler_fopen("Erreur fopen %s\n", nom);
    return;
  }
  ecrire_liste(f);
  putc('\n', f);
  if (!fermer_sauvegarde(f)) signaler("Erreur fclose %s\n", nom);
}

void charger(const char *nom) {
  FILE *f = fopen(nom, "r");
  if (!f) {
    signaler_fopen("Erreur fopen %s\n", nom);
    return;
  }
  if (entree != clavier) fclose(entree);
  entree = f;
}
