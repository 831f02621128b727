// Unit tests of types: equality, printing, shared constructors and the memory budget.
#include <gtest/gtest.h>

#include <string>

#include "ordtype.h"
#include "recorder.h"

namespace {

// Checks types and the constructors of terms: structural equality, printed form, sharing of
// arguments and the limit on allocated nodes. The first tests walk tables of values and compare
// flags or text recorded from the writers. The death tests lower alloc_budget and expect the next
// allocation beyond it to end the process with a message.
struct Types : testing::Test {
  void SetUp() override { init(); }
};

// Builds a new node at each call, so rows that expect equality cannot pass by comparing pointers.
u_type *oo() {
  return fnc(ORD, ORD);
}

TEST_F(Types, EqualTypeIsStructural) {
  u_type *o_oo = fnc(ORD, oo());
  struct {
    u_type *a, *b;
    int equal;
  } cases[] = {
      {oo(), oo(), 1},
      {oo(), fnc(oo(), ORD), 0},
      {o_oo, fnc(ORD, oo()), 1},
      {o_oo, fnc(oo(), ORD), 0},
      {fnc(ORD, ORD), fnc(ORD, UNDEF), 0},
      {UNDEF, UNDEF, 1},
      {ORD, ORD, 1},
      {ORD, UNDEF, 0},
      {ORD, oo(), 0},
  };
  for (auto &c : cases) {
    EXPECT_EQ(equal_type(c.a, c.b), c.equal)
        << printed(write_type, c.a) << " vs " << printed(write_type, c.b);
    EXPECT_EQ(equal_type(c.b, c.a), c.equal);
  }
}

// Arrows group to the right, so O->(O->O) needs no parentheses while (O->O)->O does.
TEST_F(Types, WriteTypeParenthesisesFunctionArgumentsOnly) {
  struct {
    u_type *t;
    const char *text;
  } cases[] = {
      {ORD, "O"},
      {UNDEF, "?"},
      {fnc(oo(), ORD), "(O->O)->O"},
      {fnc(ORD, oo()), "O->O->O"},
      {fnc(oo(), fnc(oo(), ORD)), "(O->O)->(O->O)->O"},
      {fnc(fnc(oo(), ORD), ORD), "((O->O)->O)->O"},
      {fnc(UNDEF, ORD), "?->O"},
  };
  for (auto &c : cases) EXPECT_EQ(printed(write_type, c.t), c.text);
}

// A known leaf prints a blank on both sides and an application adds only "-", hence two blanks
// between neighbouring leaves. An unknown kind prints a bare "?".
TEST_F(Types, WriteTermLeavesCarryTheirBlanks) {
  u_term odd = {.kind = {'Z'}};
  u_term *i = ap1(I(ORD), ZERO);
  struct {
    u_term *x;
    const char *text;
  } cases[] = {
      {var("n", ORD), " <n:O> "},
      {var("f", oo()), " <f:O->O> "},
      {K(oo(), ORD), " K [O->O, O] "},
      {S(ORD, oo(), fnc(oo(), ORD)), " S [O, O->O, (O->O)->O] "},
      {I(UNDEF), " I [?] "},
      {Y(oo()), " Y [O->O] "},
      {rep(ORD), " rep [O] "},
      {ZERO, " 0 "},
      {SUC, " suc "},
      {LIM, " lim "},
      {UNDEF_TERM, " U "},
      {&odd, "?"},
      {i, "- I [O]  0 "},
      {ap1(i, ap1(SUC, ZERO)), "-- I [O]  0 - suc  0 "},
      {ap1(&odd, &odd), "-??"},
  };
  for (auto &c : cases) EXPECT_EQ(printed(write_term, c.x), c.text);
}

// The name is stored as a pointer, so the caller's string must outlive the variable.
TEST_F(Types, ConstructorsShareWhatTheyAreGiven) {
  char name[] = "n";
  u_type *t = oo();
  u_term *v = var(name, t);
  EXPECT_EQ(v->var.name, name);
  EXPECT_EQ(v->var.typ, t);
  name[0] = 'm';  // the variable keeps the caller's string
  EXPECT_EQ(printed(write_term, v), " <m:O->O> ");
}

using Types_DeathTest = Types;

TEST_F(Types_DeathTest, ExhaustedMemoryEndsTheProgramWithItsMessage) {
  struct {
    void (*make)();
    const char *what;
  } cases[] = {
      {[] { fnc(ORD, ORD); }, "struct type_fnc f"}, {[] { I(ORD); }, "struct term_I i"},
      {[] { K(ORD, ORD); }, "struct term_K k"},     {[] { S(ORD, ORD, ORD); }, "struct term_S s"},
      {[] { Y(ORD); }, "struct term_Y y"},          {[] { rep(ORD); }, "struct term_rep r"},
      {[] { ap1(SUC, ZERO); }, "struct term_ap a"}, {[] { var("n", ORD); }, "struct term_var v"},
  };
  for (auto &c : cases) {
    // The line number is matched by a pattern, so edits that shift lines in ordtype.cc do not
    // break the test.
    std::string message =
        std::string("^ordtype\\.cc\\([0-9]+\\): insufficient memory to allocate ") + c.what + "\n$";
    // The budget is set to 0 in the child process only, so the parent can still allocate for later
    // rows.
    EXPECT_EXIT(
        {
          alloc_budget = 0;
          c.make();
        },
        testing::ExitedWithCode(255), message);
  }
}

TEST_F(Types_DeathTest, BudgetCountsNodes) {
  alloc_budget = 6;
  u_term *s = S(ORD, ORD, ORD);  // one node; typing it takes six more
  EXPECT_EXIT(type_term(s), testing::ExitedWithCode(255), "struct type_fnc f\n$");
  // S used one of the first six nodes, leaving five, one too few. Typing needs six, one for each
  // arrow in the expected text, so a fresh six ends at exactly 0.
  alloc_budget = 6;
  EXPECT_EQ(printed(write_type, type_term(s)), "(O->O->O)->(O->O)->O->O");
  EXPECT_EQ(alloc_budget, 0);
}

}  // namespace
