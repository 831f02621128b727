// Trace points, the indentation of trace lines, and the newline that ends
// the progress counter.
#include <cstring>

#include "eqprover.h"

int niveau;

int trace(const char *file, int line, const char *label, int t) {
  if (flags & 0x0008) {
    const char *base = strrchr(file, '/');
    indent();
    imprimer("tr %s(%d) %s: ", base ? base + 1 : file, line, label);
    print_theorem(t);
  }
  return t;
}

void c_ligne() {
  if (flags & 0x0100) imprimer("\n");
}

// One " | " for every level, the outermost included.
void indent() {
  for (int i = 0; i <= niveau; i++) imprimer(" | ");
}
