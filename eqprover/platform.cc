// Console layer: the wait for a key after an invalid premiss or a failed
// transitivity.
#include "eqprover.h"

// Waits until standard input has a character ready and leaves it there: a
// character already buffered counts as ready, and at the end of the input
// the wait ends at once, so a piped session never stops here.
void attendre_touche() {
  fflush(stdout);
  int c = getc(stdin);
  if (c != EOF) ungetc(c, stdin);
}
