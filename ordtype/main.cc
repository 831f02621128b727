// Command line of ordtype: --help, --version, or no argument for the run.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "ordtype.h"

namespace {

constexpr const char *usage =
    "Usage: ordtype [--help | --version]\n"
    "Builds typed combinator terms over the ordinals and prints a fixed series\n"
    "of terms and their types on the standard output; it reads no input.\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "Guide: ordtype.md in share/doc/clworkbench (docs/ in the sources).\n"
    "Manual page: man ordtype.\n";

// A run whose standard output lost a character reports it and fails, so
// that a full disk or a closed output is never taken for success. errno still
// holds the cause of a failed earlier write: nothing else here sets it.
int finish(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "ordtype: error writing the standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write failed");
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
#ifdef SIGXFSZ
  // Past the file-size limit a write fails (EFBIG) and finish reports it,
  // as it reports a full disk; a closed pipe still ends the run by SIGPIPE.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  errno = 0;
  if (argc == 1) return finish(ordtype_main());
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return finish(0);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("ordtype " CLW_VERSION "\n", stdout);
    return finish(0);
  }
  if (argc == 2)
    std::fprintf(stderr, "ordtype: unknown argument '%s'\n", argv[1]);
  else
    std::fputs("ordtype: too many arguments\n", stderr);
  std::fputs(usage, stderr);
  return 2;
}
