// Small helpers to build nodes in the pool directly.
#ifndef TESTS_DEMCHECK_FIXTURE_H_
#define TESTS_DEMCHECK_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "demcheck.h"

// Empties the global pool before each test, so node ages restart at 0. The builders all go through
// mkdem, which hands back the existing node for equal content, so tests compare results by
// pointer.
struct Pool : testing::Test {
  void SetUp() override { init(&_memory); }
};

// Returns an older node of another kind if that one bears the name.
inline struct dem *symbol(const char *name) {
  std::string s = name;
  return mkdem(node_symbol, 0, s.data(), nullptr, nullptr);
}
inline struct dem *var(int k) {
  return mkdem(node_var, k, nullptr, nullptr, nullptr);
}
inline struct dem *lam(struct dem *b) {
  return mkdem(node_lambda, 0, nullptr, b, nullptr);
}
inline struct dem *app(struct dem *f, struct dem *a) {
  return mkdem(node_apsubst, 0, nullptr, f, a);
}
inline struct dem *top(struct dem *b) {
  return mkdem(node_top, 0, nullptr, b, nullptr);
}
inline struct dem *integer(int v) {
  return mkdem(node_int, v, nullptr, nullptr, nullptr);
}
inline struct dem *word(int i) {
  return mkdem(node_instr, i, nullptr, nullptr, nullptr);
}
// Position in creation order, from 0: the third node made gives 2.
inline int age(struct dem *d) {
  return static_cast<int>(d - _memory.dems);
}

#endif  // TESTS_DEMCHECK_FIXTURE_H_
