// Unit tests of the node pool: one node per content, lookup by name, renames and a full pool.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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
  set_name(&_memory, l, x->_name);  // what a definition does
  EXPECT_EQ(symbol("x"), l);
  // A named node still answers a request by content without a name.
  EXPECT_EQ(lam(var(0)), l);
}

TEST_F(PoolTest, SymbolWithoutNameMatchesOnlySymbolsWithoutName) {
  struct dem *a = symbol("a");
  struct dem *anon = mkdem(node_symbol, 0, nullptr, nullptr, nullptr);
  EXPECT_NE(anon, a);
  EXPECT_STREQ(anon->_buf, "");
  set_name(&_memory, a, nullptr);  // a definition took its name away
  EXPECT_EQ(mkdem(node_symbol, 0, nullptr, nullptr, nullptr), a);
  EXPECT_NE(symbol("a"), a);
}

TEST_F(PoolTest, RenamesMoveWhatANameOrNoNameFinds) {
  struct dem *v = var(0);
  struct dem *l = lam(v);
  struct dem *a = symbol("a");
  struct dem *b = symbol("b");
  set_name(&_memory, l, a->_name);  // : a \0, given to an older node
  EXPECT_EQ(symbol("a"), l);
  set_name(&_memory, l, b->_name);  // : b \0 takes "a" from it again
  EXPECT_EQ(symbol("a"), a);
  EXPECT_EQ(symbol("b"), l);
  // The older of the name's bearer and the content's node answers.
  std::string an = "a";
  EXPECT_EQ(mkdem(node_lambda, 0, an.data(), v, nullptr), l);
  EXPECT_EQ(mkdem(node_top, 0, an.data(), v, nullptr), a);
  EXPECT_EQ(mkdem(node_var, 0, an.data(), nullptr, nullptr), v);
  // Names taken away: the oldest symbol without a name answers a request
  // without one, and the name itself is free for a new symbol.
  set_name(&_memory, b, nullptr);
  set_name(&_memory, a, nullptr);
  EXPECT_EQ(mkdem(node_symbol, 0, nullptr, nullptr, nullptr), a);
  struct dem *a2 = symbol("a");
  EXPECT_EQ(age(a2), 4);
  set_name(&_memory, a, a2->_name);
  EXPECT_EQ(symbol("a"), a);
  EXPECT_EQ(mkdem(node_symbol, 0, nullptr, nullptr, nullptr), b);
  EXPECT_EQ(_memory.ndems, 5);
}

TEST_F(PoolTest, ANodeRenamedOverAndOverKeepsOnlyItsLastName) {
  static char fresh[2000][MAX_NAME + 1];  // more names than the index has room for
  struct dem *v = var(0);
  for (int i = 0; i < 2000; i++) {
    std::snprintf(fresh[i], sizeof fresh[i], "n%d", i);
    set_name(&_memory, v, fresh[i]);
  }
  EXPECT_EQ(symbol("n1999"), v);
  EXPECT_EQ(age(symbol("n1998")), 1);
  EXPECT_EQ(age(symbol("n5")), 2);
}

// The node that the first-to-last scan of the pool finds, or null.
struct dem *scan(enum node node, int level, const char *name, struct dem *sd0, struct dem *sd1) {
  for (int i = 0; i < _memory.ndems; i++) {
    struct dem *d = &_memory.dems[i];
    if (name != nullptr && d->_name != nullptr && std::strncmp(name, d->_name, MAX_NAME) == 0) {
      return d;
    }
    if (d->_node != node || d->_level != level || d->_subdem[0] != sd0 || d->_subdem[1] != sd1) {
      continue;
    }
    if (node != node_symbol || d->_name == name) return d;
    if (d->_name != nullptr && name != nullptr && std::strncmp(d->_name, name, MAX_NAME) == 0) {
      return d;
    }
  }
  return nullptr;
}

TEST_F(PoolTest, FindsWhatTheScanFindsThroughRandomRenames) {
  char names[][12] = {"a", "b", "c", "abcdefghi", "abcdefghiX", ""};
  const enum node kinds[] = {node_symbol, node_var, node_lambda, node_apsubst, node_top};
  std::uint32_t seed = 12345;
  auto pick = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  auto some_node = [&](int null_weight) -> struct dem * {
    int n = _memory.ndems;
    int k = pick(n + null_weight);
    return k < n ? &_memory.dems[k] : nullptr;
  };
  for (int step = 0; step < 3000 && _memory.ndems < POOL_SIZE; step++) {
    if (pick(4) == 0 && _memory.ndems > 0) {
      // A definition: the name of another node (or none), or a name of its own.
      struct dem *d = some_node(0);
      struct dem *from = some_node(2);
      set_name(&_memory, d, from != nullptr ? from->_name : pick(2) ? nullptr : names[pick(6)]);
      continue;
    }
    enum node kind = kinds[pick(5)];
    int level = pick(3);
    char *name = pick(3) == 0 ? names[pick(6)] : nullptr;
    struct dem *sd0 = some_node(3);
    struct dem *sd1 = some_node(6);
    if (pick(2) == 0 && _memory.ndems > 0) {  // the content of a node in the pool
      struct dem *d = some_node(0);
      kind = d->_node;
      level = d->_level;
      sd0 = d->_subdem[0];
      sd1 = d->_subdem[1];
    }
    struct dem *expected = scan(kind, level, name, sd0, sd1);
    int before = _memory.ndems;
    struct dem *got = mkdem(kind, level, name, sd0, sd1);
    if (expected != nullptr) {
      ASSERT_EQ(age(got), age(expected)) << "step " << step;
    } else {
      ASSERT_EQ(age(got), before) << "step " << step;
    }
  }
  EXPECT_EQ(_memory.ndems, POOL_SIZE);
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
