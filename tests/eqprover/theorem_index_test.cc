// Unit tests of the side index of the theorem table: the search by sides
// after every kind of write, and against a plain scan of the table.
#include "fixture.h"

namespace {

// The search by sides follows every overwrite of a slot.
TEST_F(Prover, SearchFollowsOverwrittenSlots) {
  int a = atome_lu('a'), b = atome_lu('b');
  d_axiom(7, a, b);
  d_axiom(3, a, b);
  d_axiom(9, a, b);
  EXPECT_EQ(chercher(a, b), 3);
  d_axiom(3, b, a);
  EXPECT_EQ(chercher(a, b), 7);
  EXPECT_EQ(chercher(b, a), 3);
  s_theoreme copie = theoremes[3];
  poser(7, copie);
  EXPECT_EQ(chercher(a, b), 9);
  EXPECT_EQ(chercher(b, a), 3);
  flags &= ~0x0010L;  // a structurally equal pair built apart is found too
  EXPECT_EQ(chercher(ap(a, a), a), -1);
  d_axiom(8, ap(a, a), a);
  EXPECT_EQ(chercher(ap(a, a), a), 8);
  flags |= 0x0010;
  // many rewrites of one slot use up keys; the index is rebuilt on the way
  for (int i = 0; i < 7000; i++) d_axiom(20, ap(a, b), atome_lu(i % 120));
  EXPECT_EQ(chercher(b, a), 3);
  EXPECT_EQ(chercher(ap(a, b), atome_lu(6999 % 120)), 20);
}

}  // namespace
