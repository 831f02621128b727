// demcheck: prompts, reads one demonstration, prints it and what it proves.
#include <cstdio>

#include "demcheck.h"

int main() {
  init(&_memory);
  for (;;) {
    std::fputs("\n? ", stdout);
    struct dem *d = _read_dem(&_memory);
    printlr(d);
  }
}
