// The prover's tables put back to their start-up state before each test, and
// small helpers to read expressions and capture what is printed.
#ifndef TESTS_EQPROVER_FIXTURE_H_
#define TESTS_EQPROVER_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "eqprover.h"

class Prover : public testing::Test {
 protected:
  void SetUp() override {
    init();
    // The wait for a key after a failed rule reads standard input: keep
    // it at its end so that the wait ends at once.
    if (!freopen("/dev/null", "r", stdin)) FAIL();
  }

  // What fn writes on the standard output (where `sortie` points too).
  template <class F>
  std::string ecrit(F fn) {
    testing::internal::CaptureStdout();
    fn();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  // Reads one expression from text.
  int lire(const char *texte) {
    FILE *f = fmemopen(const_cast<char *>(texte), strlen(texte), "r");
    entree = f;
    int x = readexpr();
    entree = stdin;
    fclose(f);
    return x;
  }

  int axiome(int t, const char *g, const char *d) {
    int x = lire(g), y = lire(d);
    d_axiom(t, x, y);
    return t;
  }

  std::string prefixe(int x) {
    return ecrit([&] { pfrexpr(x); });
  }
};

#endif  // TESTS_EQPROVER_FIXTURE_H_
