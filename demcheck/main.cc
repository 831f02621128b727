// The prompt loop of demcheck, and its command line.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "demcheck.h"

namespace {

// The caller picks the stream: standard output when help was asked for, standard error after a bad
// argument.
void usage(std::FILE *to) {
  std::fprintf(to,
               "Usage: %s [--help | --version]\n"
               "Evaluates demonstrations over lambda terms in de Bruijn notation, read from\n"
               "the standard input: each is printed with the equation that it proves.\n"
               "  --help     this text\n"
               "  --version  the version\n"
               "Guide: demcheck.md in share/doc/clworkbench (docs/ in the sources).\n"
               "Manual page: man %s.\n",
               PROGRAM_NAME, PROGRAM_NAME);
}

// Prompts, reads one demonstration and prints it, until the input or the
// pool ends the run.
void prompt_loop() {
  for (;;) {
    std::fputs("\n? ", stdout);
    struct dem *d = _read_dem(&_memory);
    printlr(d);
  }
}

}  // namespace

int main(int argc, char **argv) {
#ifdef SIGXFSZ
  // Past the file-size limit a write fails (EFBIG) and end_run reports it,
  // as it reports a full disk; a closed pipe still ends the run by SIGPIPE.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(stdout);
    end_run(0);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", PROGRAM_NAME, CLW_VERSION);
    end_run(0);
  }
  if (argc > 1) {
    if (argc == 2) {
      std::fprintf(stderr, "%s: unknown argument '%s'\n", PROGRAM_NAME, argv[1]);
    } else {
      std::fprintf(stderr, "%s: too many arguments\n", PROGRAM_NAME);
    }
    usage(stderr);
    return 2;
  }
  init(&_memory);
  on_big_stack(prompt_loop);
  end_run(0);  // not reached: the loop ends the run
}
