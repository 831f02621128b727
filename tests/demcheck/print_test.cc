// The printer writes a term whole, however large the tree its shared parts
// stand for.
#include <cstdio>

#include "fixture.h"

namespace {

using Print = Pool;

TEST_F(Print, SharedTermIsPrintedWhole) {
  struct dem *d = symbol("K");
  for (int i = 0; i < 16; i++) d = app(d, d);  // 2^17 - 1 nodes as a tree: past any cut
  testing::internal::CaptureStdout();
  print(d);
  std::fflush(stdout);
  std::string s = testing::internal::GetCapturedStdout();
  // P(0) = "K ", P(i) = "-" P(i-1) P(i-1): 2^16 leaves and 2^16 - 1 dashes.
  EXPECT_EQ(s.size(), 2u * 65536 + 65535);
  EXPECT_EQ(s.substr(0, 18), std::string(16, '-') + "K ");
  EXPECT_EQ(s.substr(s.size() - 7), "K -K K ");
}

}  // namespace
