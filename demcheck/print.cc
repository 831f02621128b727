// The printer, which writes a node in the notation that the reader accepts,
// the result line, and the end of a run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demcheck.h"

namespace {

void two(const char *op, struct dem *d) {
  std::fputs(op, stdout);
  print(d->_subdem[0]);
  print(d->_subdem[1]);
}

void one(const char *op, struct dem *d) {
  std::fputs(op, stdout);
  print(d->_subdem[0]);
}

// A term is printed whole, however much larger than the pool the tree that
// its shared parts stand for is: a long output is what such a term asks
// for.
void print_(struct dem *d) {
  if (d == nullptr) {
    std::fputs("<NULL>", stdout);
    return;
  }
  if (d->_name != nullptr) {
    std::printf("%s ", d->_name);
    return;
  }
  switch (d->_node) {
    case node_ap1: two("&-", d); break;
    case node_transym: two("// ", d); break;
    case node_ltransym: two("/< ", d); break;
    case node_rtransym: two("/> ", d); break;
    // A symbol whose name a definition took away.
    case node_symbol: std::fputs("<NONAME> ", stdout); break;
    case node_var: std::printf("%d ", d->_level); break;
    case node_lambda: one("\\", d); break;
    case node_subst: two("%", d); break;
    case node_apsubst: two("-", d); break;
    case node_apsubstr: two("~", d); break;
    case node_substlr: one("&$", d); break;
    case node_axiom: two("#", d); break;
    case node_instr:
      if (d->_level >= 0 && d->_level < N_WORDS) std::printf("&%s ", code_instr[d->_level]);
      break;
    case node_int: std::printf("&N%c ", d->_level + 48); break;
    case node_top: one("!", d); break;
    case node_left: one("&<", d); break;
    case node_right: one("&>", d); break;
    case node_refl: one("&r", d); break;
    case node_Refl: one("&R", d); break;
    default: ext(d->_node, OP_PRINT, d, 0); break;  // node_read writes "?"
  }
}

}  // namespace

// The printer follows sub-demonstrations only, which are older than their
// node, so its depth is at most the pool's size; enter counts it with the
// rest.
void print(struct dem *d) {
  enter();
  print_(d);
  leave();
}

void printlr(struct dem *x) {
  std::fputs(" ", stdout);
  print(x);
  std::fputs(" : ", stdout);
  print(lr(0, x));
  std::fputs(" = ", stdout);
  print(lr(1, x));
  std::fputs(" ", stdout);
}

// Every end of the program comes here: what is still buffered is written,
// and a standard output that lost anything makes the run a failure.
int output_error = 0;

void end_run(int status) {
  int err = std::fflush(stdout) != 0 ? errno : output_error;
  if (err == 0 && std::ferror(stdout)) err = EIO;
  if (err != 0) {
    std::fprintf(stderr, "%s: error writing the standard output: %s\n", PROGRAM_NAME,
                 std::strerror(err));
    std::exit(1);
  }
  std::exit(status);
}
