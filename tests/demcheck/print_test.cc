// The printer's cut of terms that stand for more nodes than any output holds.
#include <cstdio>

#include "fixture.h"

namespace {

using Print = Pool;

TEST_F(Print, SharedTermIsCutAfter100000Nodes) {
  struct dem *k = symbol("K");
  struct dem *d = k;
  for (int i = 0; i < 25; i++) d = app(d, d);  // 2^26 - 1 nodes as a tree
  testing::internal::CaptureStdout();
  print(d);
  std::fflush(stdout);
  std::string s = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.substr(0, 27), std::string(25, '-') + "K ");
  EXPECT_EQ(s.substr(s.size() - 3), "...");
  testing::internal::CaptureStdout();
  print(app(k, k));  // the count starts again with each term
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "-K K ");
}

}  // namespace
