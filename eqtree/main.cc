// Command line of eqtree: the options, the theorem numbers, the replay of
// the file through the prover's replay entry, and the drawing, written out
// only once it is whole.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "eqtree.h"

namespace {

constexpr const char *usage =
    "Usage: eqtree [OPTION]... FILE N...\n"
    "Replays FILE (- for the standard input), a theorem list saved by eqprover\n"
    "or any command file, in a silent prover that writes no file, and prints the\n"
    "derivation of each theorem N (0 to 2999).\n"
    "  --format=text        an indented tree (the default)\n"
    "  --format=steps       a table of steps, premisses first, and a legend\n"
    "  --format=dot         a Graphviz digraph, the conclusion at the bottom\n"
    "  --format=latex       bussproofs proof trees, with lemmas\n"
    "  --format=svg         an SVG picture of the proof trees, with lemmas\n"
    "  --notation=standard  S(KS)K, application by juxtaposition (the default)\n"
    "  --notation=prefix    --S-KSK, the prover's own form\n"
    "  --ascii              the text tree in ASCII instead of box drawing\n"
    "  --depth=D            expand premisses down to depth D only\n"
    "  --width=W            LaTeX and SVG: trees at most W characters wide (90)\n"
    "  --standalone         LaTeX: a whole document for pdflatex\n"
    "  --hide-reflexivity   dot: no reflexivity axioms of atoms\n"
    "  -h, --help           this text\n"
    "  --version            the version\n"
    "Exit status 1 when a derivation holds a failed step or an empty slot.\n"
    "Guide: eqtree.md in share/doc/clworkbench (docs/ in the sources).\n"
    "Manual page: man eqtree.\n";

int mauvais_argument(const std::string &message) {
  fprintf(stderr, "eqtree: %s\n", message.c_str());
  fputs(usage, stderr);
  return 2;
}

// A decimal number with an optional sign; false when the text is not one.
// Values beyond the range of long are held at its bounds: they are outside
// every range asked for here all the same.
bool nombre(const char *s, long *v) {
  const char *p = s;
  bool negatif = *p == '-';
  if (*p == '-' || *p == '+') p++;
  if (!*p) return false;
  long n = 0;
  for (; *p; p++) {
    if (*p < '0' || *p > '9') return false;
    int c = *p - '0';
    n = n > (LONG_MAX - c) / 10 ? LONG_MAX : n * 10 + c;
  }
  *v = negatif ? -n : n;
  return true;
}

// The value of "--name=value" or of "--name value"; null when missing.
const char *valeur(int argc, char **argv, int *i, const char *nom) {
  const char *a = argv[*i];
  size_t n = strlen(nom);
  if (a[n] == '=') return a + n + 1;
  if (*i + 1 < argc) return argv[++*i];
  return nullptr;
}

// Writes the whole text on the standard output: 0, or 1 with a message
// when it cannot be written.
int ecrire(const std::string &texte) {
  errno = 0;
  if (fwrite(texte.data(), 1, texte.size(), stdout) == texte.size() && fflush(stdout) == 0 &&
      !ferror(stdout))
    return 0;
  fprintf(stderr, "eqtree: error writing the standard output: %s\n",
          errno ? strerror(errno) : "write failed");
  return 1;
}

bool est_option(const char *a, const char *nom) {
  size_t n = strlen(nom);
  return strncmp(a, nom, n) == 0 && (a[n] == '\0' || a[n] == '=');
}

int principal(int argc, char **argv) {
  // A closed standard stream gets a descriptor that refuses it, as in the
  // prover: the file replayed never takes its place.
  preparer_plateforme();
  options_arbre opt;
  const char *fichier = nullptr;
  std::vector<std::string> numeros;
  bool fin_options = false;
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!fin_options && strcmp(a, "-h") == 0) {
      return ecrire(usage);
    } else if (fin_options || a[0] != '-' || a[1] != '-') {
      // a lone "-5" is a number, outside the table; a lone "-" the input
      if (!fichier)
        fichier = a;
      else
        numeros.push_back(a);
    } else if (strcmp(a, "--") == 0) {
      fin_options = true;
    } else if (strcmp(a, "--help") == 0) {
      return ecrire(usage);
    } else if (strcmp(a, "--version") == 0) {
      return ecrire("eqtree " CLW_VERSION "\n");
    } else if (strcmp(a, "--ascii") == 0) {
      opt.ascii = true;
    } else if (est_option(a, "--format")) {
      const char *v = valeur(argc, argv, &i, "--format");
      if (!v) return mauvais_argument("--format needs a value");
      if (strcmp(v, "text") == 0)
        opt.format = format_arbre::texte;
      else if (strcmp(v, "steps") == 0)
        opt.format = format_arbre::etapes;
      else if (strcmp(v, "dot") == 0)
        opt.format = format_arbre::dot;
      else if (strcmp(v, "latex") == 0)
        opt.format = format_arbre::latex;
      else if (strcmp(v, "svg") == 0)
        opt.format = format_arbre::svg;
      else
        return mauvais_argument(std::string("unknown format '") + v + "'");
    } else if (est_option(a, "--notation")) {
      const char *v = valeur(argc, argv, &i, "--notation");
      if (!v) return mauvais_argument("--notation needs a value");
      if (strcmp(v, "standard") == 0)
        opt.forme = notation::standard;
      else if (strcmp(v, "prefix") == 0)
        opt.forme = notation::prefixe;
      else
        return mauvais_argument(std::string("unknown notation '") + v + "'");
    } else if (strcmp(a, "--standalone") == 0) {
      opt.autonome = true;
    } else if (strcmp(a, "--hide-reflexivity") == 0) {
      opt.sans_reflexivite = true;
    } else if (est_option(a, "--width")) {
      const char *v = valeur(argc, argv, &i, "--width");
      if (!v) return mauvais_argument("--width needs a value");
      if (!nombre(v, &opt.largeur) || opt.largeur < 1)
        return mauvais_argument(std::string("bad width '") + v + "'");
    } else if (est_option(a, "--depth")) {
      const char *v = valeur(argc, argv, &i, "--depth");
      if (!v) return mauvais_argument("--depth needs a value");
      if (!nombre(v, &opt.profondeur) || opt.profondeur < 0)
        return mauvais_argument(std::string("bad depth '") + v + "'");
    } else {
      return mauvais_argument(std::string("unknown argument '") + a + "'");
    }
  }
  if (!fichier) return mauvais_argument("no file given");
  if (numeros.empty()) return mauvais_argument("no theorem number given");
  std::vector<int> racines;
  for (const std::string &s : numeros) {
    long n;
    if (!nombre(s.c_str(), &n)) return mauvais_argument("'" + s + "' is not a theorem number");
    if (n < 0 || n >= N_THEOREMES) {
      fprintf(stderr, "eqtree: theorem %s is outside the table (0 to %d)\n", s.c_str(),
              N_THEOREMES - 1);
      return 1;
    }
    racines.push_back(static_cast<int>(n));
  }

  bool standard = strcmp(fichier, "-") == 0;  // the list on the standard input
  std::error_code ec;
  if (!standard && std::filesystem::is_directory(fichier, ec)) {
    fprintf(stderr, "eqtree: %s: %s\n", fichier, strerror(EISDIR));
    return 1;
  }
  FILE *f = standard ? stdin : fopen(fichier, "r");
  if (!f) {
    fprintf(stderr, "eqtree: %s: %s\n", fichier, strerror(errno));
    return 1;
  }
  // Silent: nothing the prover prints is formatted.  The record of the
  // theorems made counts against the same limit as a drawing.
  relecture r = rejouer(f, nullptr, LIMITE / sizeof(ecriture));
  bool lu = !ferror(f);
  if (!standard) fclose(f);
  if (!lu) {
    fprintf(stderr, "eqtree: %s: read error\n", fichier);
    return 1;
  }
  if (r.debordement) {
    fprintf(stderr, "eqtree: %s: the expression table overflowed during the replay\n", fichier);
    return 1;
  }
  if (r.trop_longue) {
    fprintf(stderr,
            "eqtree: %s: the replay makes more than %llu MiB of theorems and was stopped "
            "(does the file load itself?)\n",
            fichier, LIMITE >> 20);
    return 1;
  }

  std::string dessin;
  if (!dessiner(r, racines, opt, dessin)) {
    fprintf(stderr,
            "eqtree: this drawing would take more than %llu MiB; --depth draws less of it\n",
            LIMITE >> 20);
    return 1;
  }
  // A derivation that is no proof is drawn all the same, its faults marked;
  // then they are named here and the run fails.
  int fin = ecrire(dessin);
  std::vector<std::string> fautes = defauts(r, racines, opt);
  for (const std::string &m : fautes) fprintf(stderr, "eqtree: %s\n", m.c_str());
  return fautes.empty() ? fin : 1;
}

}  // namespace

// Memory runs out when a drawing under the size limit is still more than
// the machine (or a limit on the process) gives: one line, status 1.
int main(int argc, char **argv) {
  try {
    return principal(argc, argv);
  } catch (const std::bad_alloc &) {
    fputs("eqtree: out of memory\n", stderr);
    return 1;
  }
}
