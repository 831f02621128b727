// Unit tests of demonstration sides: their cache, the instruction executor, the reduction flag.
#include "fixture.h"

namespace {

using Sides = Pool;

TEST_F(Sides, SidesAreCachedExceptForReadAndInt) {
  struct dem *d = app(lam(var(0)), symbol("K"));
  EXPECT_EQ(lr(1, d), symbol("K"));
  EXPECT_EQ(d->_lr[1], symbol("K"));
  struct dem *n = integer(5);
  EXPECT_EQ(lr(0, n), n);
  EXPECT_EQ(n->_lr[0], nullptr);
  struct dem *q = mkdem(node_read, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(lr(0, q), q);
  EXPECT_EQ(q->_lr[0], nullptr);
  EXPECT_EQ(lr(0, nullptr), nullptr);
}

// Nothing in the input switches the executor on; lr1 with the flag set
// reaches it.
TEST_F(Sides, InstructionExecutor) {
  struct dem *k = symbol("k");
  struct dem *plus = app(app(app(word(11), k), integer(2)), integer(3));
  EXPECT_EQ(lr1(1, plus, 1), app(k, integer(5)));
  EXPECT_EQ(plus->_exec, app(k, integer(5)));
  EXPECT_EQ(lr(1, plus), app(app(app(word(11), k), integer(2)), integer(3)));

  struct dem *tplus = app(app(app(top(word(12)), k), integer(2)), integer(3));
  EXPECT_EQ(lr1(1, tplus, 1), app(top(k), integer(5)));
  EXPECT_EQ(lr1(1, app(app(word(13), k), integer(4)), 1), app(k, integer(-4)));
  struct dem *a = symbol("a"), *b = symbol("b");
  struct dem *eq = app(app(app(app(app(word(2), k), a), a), symbol("yes")), symbol("no"));
  EXPECT_EQ(lr1(1, eq, 1), app(k, symbol("yes")));
  struct dem *posp = app(app(app(app(word(3), k), integer(-1)), a), b);
  EXPECT_EQ(lr1(1, posp, 1), app(k, b));
  struct dem *sub = app(app(app(word(1), k), integer(1)), app(a, b));
  EXPECT_EQ(lr1(1, sub, 1), app(k, b));
  // A number other than 0 or 1, or a spine that runs out, applies no rule:
  // the side is the one of the application rule.
  struct dem *bad = app(app(app(word(1), k), integer(2)), app(a, b));
  EXPECT_EQ(lr1(1, bad, 1), bad);
  EXPECT_EQ(lr1(1, app(word(11), k), 1), app(word(11), k));
  // !(f x) steps to -!f x
  EXPECT_EQ(lr1(1, top(app(a, b)), 1), app(top(a), b));
}

TEST_F(Sides, ReductionFlagOutsideZeroAndOneIsReported) {
  struct dem *d = app(lam(var(0)), symbol("K"));
  testing::internal::CaptureStdout();
  struct dem *r = red1(d, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ERROR 2 ");
  EXPECT_EQ(r, red(d));
  EXPECT_EQ(lr(1, r), symbol("K"));
}

}  // namespace
