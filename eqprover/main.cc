// Equation prover: program entry and its command line (--help, --version,
// or no argument for a session).
#include <cerrno>
#include <cstring>

#include "eqprover.h"

#ifndef EQP_PROGRAMME
#define EQP_PROGRAMME "eqprover"
#endif

namespace {

constexpr const char *usage =
    "Usage: " EQP_PROGRAMME
    " [--help | --version]\n"
    "Proves equations of combinatory logic: reads one-character commands from\n"
    "the standard input (for example " EQP_PROGRAMME
    " < proof.txt) and writes\n"
    "theorems to the standard output; it takes no file argument.\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "Guide: eqprover.md in share/doc/clworkbench (docs/ in the sources).\n"
    "Manual page: man eqprover.\n";

// A run whose standard output lost a character reports it and fails, so
// that a full disk or a closed output is never taken for success.
int finir(int status) {
  errno = 0;
  bool vide = fflush(stdout) == 0;
  if (vide && !ferror(stdout)) return status;
  fprintf(stderr, EQP_PROGRAMME ": error writing the standard output: %s\n",
          !vide && errno != 0 ? strerror(errno) : "write failed");
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  preparer_plateforme();  // --help and --version write under the same rule
  if (argc == 1) return finir(eqp_main());
  if (argc == 2 && strcmp(argv[1], "--help") == 0) {
    fputs(usage, stdout);
    return finir(0);
  }
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    fputs(EQP_PROGRAMME " " CLW_VERSION "\n", stdout);
    return finir(0);
  }
  if (argc == 2)
    fprintf(stderr, EQP_PROGRAMME ": unknown argument '%s'\n", argv[1]);
  else
    fputs(EQP_PROGRAMME ": too many arguments\n", stderr);
  fputs(usage, stderr);
  return 2;
}
