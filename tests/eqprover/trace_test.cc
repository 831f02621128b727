// Unit tests of trace lines: the indentation at every depth.
#include <string>

#include "fixture.h"

namespace {

// Trace lines draw one bar for every level, however deep.
TEST_F(Prover, IndentationIsWholeAtEveryDepth) {
  std::string bars;
  for (int i = 0; i < 5001; i++) bars += " | ";
  niveau = 5000;
  EXPECT_EQ(ecrit([] { indent(); }), bars);
  niveau = 0;
  EXPECT_EQ(ecrit([] { indent(); }), " | ");
}

}  // namespace
