// Unit tests of the printed forms of expressions: whole however shared.
#include <string>

#include "fixture.h"

namespace {

// A shared expression stands for far more nodes than it holds: both
// printed forms write every one of them.
TEST_F(Prover, PrintingIsWhole) {
  int x = atome_lu('x');
  int d = x;
  for (int i = 0; i < 20; i++) d = ap(d, d);  // 2^21 - 1 nodes as a tree
  std::string s = ecrit([&] { pfrexpr(d); });
  ASSERT_EQ(s.size(), (1u << 21) - 1);
  EXPECT_EQ(s.substr(0, 21), std::string(20, '-') + "x");
  EXPECT_EQ(s.substr(s.size() - 3), "-xx");
  s = ecrit([&] { printexpr(d); });
  // 2^20 atoms "x" and NUL, and "(", " ", ")" for each of 2^20 - 1 nodes
  ASSERT_EQ(s.size(), 2 * (1u << 20) + 3 * ((1u << 20) - 1));
  EXPECT_EQ(s.substr(0, 26), std::string(20, '(') + std::string("x\0 x\0)", 6));
  EXPECT_EQ(s.substr(s.size() - 22), std::string("x\0", 2) + std::string(20, ')'));
}

}  // namespace
