// Command line of eqcheck: the options, the files read whole, a report each,
// and the exit status.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "eqcheck.h"

namespace {

constexpr const char *usage =
    "Usage: eqcheck [OPTION]... FILE...\n"
    "Checks theorem lists saved by eqprover: each recorded equation must follow\n"
    "by its rule from the recorded equations of its premisses, and every\n"
    "derivation must end in axioms, with no theorem resting on itself.\n"
    "Prints a line per fault and a summary per FILE; FILE - is the standard input.\n"
    "  --axioms N  also list the axioms theorem N (0 to 2999) rests on\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "Exit status: 0 when every list holds, 1 otherwise, 2 for a usage error.\n"
    "Guide: eqcheck.md in share/doc/clworkbench (docs/ in the sources).\n"
    "Manual page: man eqcheck.\n";

int usage_error(const std::string &message) {
  fprintf(stderr, "eqcheck: %s\n", message.c_str());
  fputs(usage, stderr);
  return 2;
}

// Writes text on the standard output; false once a write has failed.
bool write_out(const std::string &text) {
  return fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// Ends the run: the standard output flushed, status 1 with a message when
// it could not be written.
int finish(int status) {
  errno = 0;
  if (fflush(stdout) == 0 && !ferror(stdout)) return status;
  fprintf(stderr, "eqcheck: error writing the standard output: %s\n",
          errno ? strerror(errno) : "write failed");
  return 1;
}

// The whole content of a file ("-": the standard input); false with the
// system's reason when it cannot be read.
bool read_file(const char *name, std::string &text, std::string &why) {
  bool is_stdin = strcmp(name, "-") == 0;
  errno = 0;
  FILE *f = is_stdin ? stdin : fopen(name, "rb");
  if (!f) {
    why = strerror(errno);
    return false;
  }
  // A file's size, known before, saves copying the text as it grows; it is
  // taken once a first block was read, since a folder reports a size too.
  long size = -1;
  if (!is_stdin && fseek(f, 0, SEEK_END) == 0) {
    size = ftell(f);
    rewind(f);
  }
  char buffer[1 << 16];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (text.empty() && size > 0) text.reserve(static_cast<size_t>(size) + 1);
    text.append(buffer, got);
  }
  bool ok = !ferror(f);
  if (!ok) why = errno ? strerror(errno) : "read failed";
  if (!is_stdin) fclose(f);
  return ok;
}

// A theorem number 0 to 2999 in decimal digits only.
bool theorem_number(const char *s, int &n) {
  if (!*s) return false;
  long v = 0;
  for (; *s; s++) {
    if (*s < '0' || *s > '9') return false;
    v = v * 10 + (*s - '0');
    if (v >= N_SLOTS) return false;
  }
  n = static_cast<int>(v);
  return true;
}

int run(int argc, char **argv) {
  std::vector<int> asked;
  std::vector<const char *> files;
  bool options_end = false;
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (options_end || a[0] != '-' || a[1] == '\0') {
      files.push_back(a);
    } else if (strcmp(a, "--") == 0) {
      options_end = true;
    } else if (strcmp(a, "--help") == 0) {
      write_out(usage);
      return finish(0);
    } else if (strcmp(a, "--version") == 0) {
      write_out("eqcheck " CLW_VERSION "\n");
      return finish(0);
    } else if (strcmp(a, "--axioms") == 0 || strncmp(a, "--axioms=", 9) == 0) {
      const char *v = a[8] == '=' ? a + 9 : i + 1 < argc ? argv[++i] : nullptr;
      if (!v) return usage_error("--axioms needs a theorem number");
      int n;
      if (!theorem_number(v, n))
        return usage_error(std::string("--axioms: '") + v +
                           "' is not a theorem number (0 to 2999)");
      asked.push_back(n);
    } else {
      return usage_error(std::string("unknown option '") + a + "'");
    }
  }
  if (files.empty()) return usage_error("no file given");

  int status = 0;
  for (const char *name : files) {
    std::string text, why;
    if (!read_file(name, text, why)) {
      fflush(stdout);  // the reports before it come first
      fprintf(stderr, "eqcheck: %s: %s\n", name, why.c_str());
      status = 1;
      continue;
    }
    check_report report = check_list(name, text, asked);
    if (!report.holds) status = 1;
    if (!write_out(report.out)) break;
  }
  return finish(status);
}

}  // namespace

int main(int argc, char **argv) {
#ifdef SIGXFSZ
  // Past the file-size limit a write fails (EFBIG) and is reported as a full
  // disk is; a closed pipe still ends the run by SIGPIPE.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc &) {
  } catch (const std::length_error &) {
  }
  fflush(stdout);
  fputs("eqcheck: out of memory\n", stderr);
  return 1;
}
