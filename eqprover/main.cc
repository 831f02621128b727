// Equation prover: program entry.
#include "eqprover.h"

int main() {
  return eqp_main();
}
