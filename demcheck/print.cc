// The printer: writes a node in the notation that the reader accepts.
#include <cstdio>

#include "demcheck.h"

static void two(const char *op, struct dem *d) {
  std::fputs(op, stdout);
  print(d->_subdem[0]);
  print(d->_subdem[1]);
}

static void one(const char *op, struct dem *d) {
  std::fputs(op, stdout);
  print(d->_subdem[0]);
}

// One printed node may stand for a tree far larger than any output can
// hold (terms share their parts): a printed term is cut after 100000
// nodes with "...".
static const long kMaxPrinted = 100000;
static long printed;  // nodes printed by the outermost print in progress
static int print_depth;

static void print_(struct dem *d) {
  if (++printed > kMaxPrinted) {
    if (printed == kMaxPrinted + 1) std::fputs("...", stdout);
    return;
  }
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
#ifndef DEMCHECK0
    case node_apsubstr: two("~", d); break;
    case node_substlr: one("&$", d); break;
#endif
    case node_axiom: two("#", d); break;
    case node_instr:
      if (d->_level >= 0 && d->_level < 14) std::printf("&%s ", code_instr[d->_level]);
      break;
    case node_int: std::printf("&N%c ", d->_level + 48); break;
    case node_top: one("!", d); break;
    case node_left: one("&<", d); break;
    case node_right: one("&>", d); break;
    case node_refl: one("&r", d); break;
    case node_Refl: one("&R", d); break;
    default: ext(d->_node, op_print, d, 0); break;  // node_read writes "?"
  }
}

void print(struct dem *d) {
  if (print_depth++ == 0) printed = 0;
  enter();
  print_(d);
  leave();
  print_depth--;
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
