// Trace points, the indentation of trace lines, and the newline that ends
// the progress counter.
#include <cstring>

#include "eqprover.h"

int niveau;

int trace(const char *file, int line, const char *label, int t) {
  if (flags & 0x0008) {
    const char *base = strrchr(file, '/');
    indent();
    printf("tr %s(%d) %s: ", base ? base + 1 : file, line, label);
    print_theorem(t);
  }
  return t;
}

void c_ligne() {
  if (flags & 0x0100) printf("\n");
}

// Deep reductions nest thousands of levels: past MAX_BARRES levels the
// indentation draws MAX_BARRES bars and the count of the levels left out.
constexpr int MAX_BARRES = 50;

void indent() {
  int n = niveau + 1;
  for (int i = 0; i < n && i < MAX_BARRES; i++) fputs(" | ", stdout);
  if (n > MAX_BARRES) printf("+%d ", n - MAX_BARRES);
}
