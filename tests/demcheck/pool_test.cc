#include <unistd.h>

#include <cstdio>

#include "fixture.h"

namespace {

using PoolTest = Pool;

// In a death test: what the program writes on its standard output goes to
// the standard error, where the test can see it.
void to_stderr() {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

TEST_F(PoolTest, EqualContentIsOneNode) {
  struct dem *v = var(3);
  EXPECT_EQ(var(3), v);
  EXPECT_EQ(_memory.ndems, 1);
  struct dem *k = symbol("K");
  EXPECT_EQ(app(lam(v), k), app(lam(var(3)), symbol("K")));
  EXPECT_NE(var(4), v);
  EXPECT_NE(symbol("S"), k);  // symbols differ by name alone
  EXPECT_EQ(_memory.ndems, 6);
}

TEST_F(PoolTest, NameFindsOldestBearerWhateverItsKind) {
  struct dem *l = lam(var(0));
  struct dem *x = symbol("x");
  l->_name = x->_name;  // what a definition does
  EXPECT_EQ(symbol("x"), l);
  // A named node still answers a request by content without a name.
  EXPECT_EQ(lam(var(0)), l);
}

TEST_F(PoolTest, SymbolWithoutNameMatchesOnlySymbolsWithoutName) {
  struct dem *a = symbol("a");
  struct dem *anon = mkdem(node_symbol, 0, nullptr, nullptr, nullptr);
  EXPECT_NE(anon, a);
  EXPECT_STREQ(anon->_buf, "");
  a->_name = nullptr;  // a definition took its name away
  EXPECT_EQ(mkdem(node_symbol, 0, nullptr, nullptr, nullptr), a);
  EXPECT_NE(symbol("a"), a);
}

TEST_F(PoolTest, NameKeepsNineCharacters) {
  struct dem *d = symbol("abcdefghijkl");
  EXPECT_STREQ(d->_name, "abcdefghi");
  EXPECT_EQ(d->_name, d->_buf);
  EXPECT_EQ(symbol("abcdefghiZZZZZ"), d);
  EXPECT_EQ(symbol("abcdefghi"), d);
  EXPECT_NE(symbol("abcdefgh"), d);
}

TEST_F(PoolTest, FullPoolStillFindsNodesAndEndsAtTheFirstNewOne) {
  _memory.max_dems = 3;
  struct dem *k = symbol("K");
  struct dem *l = lam(var(0));
  EXPECT_EQ(_memory.ndems, 3);
  EXPECT_EQ(symbol("K"), k);
  EXPECT_EQ(lam(var(0)), l);
  EXPECT_EXIT(
      {
        to_stderr();
        symbol("S");
      },
      testing::ExitedWithCode(1), "^Memory full\n$");
}

TEST_F(PoolTest, InitEmptiesThePool) {
  used = symbol("K");
  _memory.max_dems = 1;
  init(&_memory);
  EXPECT_EQ(_memory.ndems, 0);
  EXPECT_EQ(_memory.max_dems, 500);
  EXPECT_EQ(used, nullptr);
  EXPECT_EQ(file_level, 0);
}

TEST(Numbering, KindsOfTheBuild) {
#ifdef DEMCHECK0
  EXPECT_EQ(node_apsubst, 8);
  EXPECT_EQ(node_axiom, 9);
  EXPECT_EQ(node_read, 10);
  EXPECT_EQ(node_int, 12);
  EXPECT_EQ(node_Refl, 17);
#else
  EXPECT_EQ(node_apsubst, 8);
  EXPECT_EQ(node_apsubstr, 9);
  EXPECT_EQ(node_substlr, 10);
  EXPECT_EQ(node_axiom, 11);
  EXPECT_EQ(node_int, 14);
  EXPECT_EQ(node_Refl, 19);
#endif
  EXPECT_EQ(sizeof(enum node), 2u);
}

}  // namespace
