// System layer of eqtree: the silent replay of a command file in the
// prover, and the capture of the prover's printed forms.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "eqprover.h"
#include "eqtree.h"

namespace {

// While a replay runs, the descriptors of the real standard output and
// standard error, and the file replayed; -1 outside a replay.
int garde_sortie = -1;
int garde_erreur = -1;
const char *fichier_rejoue;

// The prover ends the program from inside when its expression table
// overflows.  The replay cannot go on, and what it left is no derivation to
// draw: say so on the real standard error and fail like any unreadable list.
void fin_pendant_relecture() {
  if (garde_erreur < 0) return;
  dup2(garde_erreur, 2);
  fprintf(stderr, "eqtree: %s: the expression table overflowed during the replay\n",
          fichier_rejoue);
  fflush(stderr);
  _exit(1);
}

std::string message(const char *nom, int err) {
  return std::string(nom) + ": " + strerror(err);
}

}  // namespace

bool rejouer(const char *nom, std::string &erreur) {
  std::error_code ec;
  if (std::filesystem::is_directory(nom, ec)) {
    erreur = message(nom, EISDIR);
    return false;
  }
  FILE *f = fopen(nom, "r");
  if (!f) {
    erreur = message(nom, errno);
    return false;
  }
  // At the end of the file the prover falls back to its standard input: an
  // empty one ends the loop there, as when `l` replays a list to the end.
  // The wait for a key after a failed step finds the same end at once.
  if (!freopen("/dev/null", "r", stdin)) {
    erreur = message("/dev/null", errno);
    fclose(f);
    return false;
  }
  fflush(stdout);
  fflush(stderr);
  int nul = open("/dev/null", O_WRONLY);
  garde_sortie = dup(1);
  garde_erreur = dup(2);
  if (nul < 0 || garde_sortie < 0 || garde_erreur < 0) {
    erreur = message("/dev/null", errno);
    fclose(f);
    return false;
  }
  static bool inscrit = false;
  if (!inscrit) atexit(fin_pendant_relecture);
  inscrit = true;
  fichier_rejoue = nom;
  dup2(nul, 1);
  dup2(nul, 2);
  close(nul);

  init();  // not map(): no eqp.map is left in the user's folder
  entree = f;
  test1();
  retour_clavier();
  vider_sortie();
  fflush(stdout);
  fflush(stderr);

  dup2(garde_sortie, 1);
  dup2(garde_erreur, 2);
  close(garde_sortie);
  close(garde_erreur);
  garde_sortie = garde_erreur = -1;
  return true;
}

std::string forme_prefixe(int x) {
  char *texte = nullptr;
  size_t lg = 0;
  FILE *m = open_memstream(&texte, &lg);
  if (!m) {
    fprintf(stderr, "eqtree: out of memory\n");
    exit(1);
  }
  FILE *garde = sortie;
  sortie = m;
  ecrire_pfrexpr(x);
  vider_sortie();
  sortie = garde;
  fclose(m);
  std::string s(texte, lg);
  free(texte);
  return s;
}
