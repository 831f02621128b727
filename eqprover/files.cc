// Files: the save of the theorem list, the load of a command file, and the
// return to the keyboard at the end of a loaded file.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "eqprover.h"

void retour_clavier() {
  if (entree != stdin) fclose(entree);
  entree = stdin;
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
