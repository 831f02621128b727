// Unit tests of typed terms: typing, mismatched applications, occurrence and lambda abstraction.
#include <gtest/gtest.h>

#include <string>

#include "ordtype.h"
#include "recorder.h"

namespace {

// Checks how terms are typed, applied, searched and abstracted, mostly by comparing printed text.
// A typical test fills a table with terms and expected strings, runs one function on each row and
// renders the result with write_term or write_type through a recording sink. Tests that expect
// diagnostics also redirect err into a recorder, so messages and results are compared together.
// SetUp calls init before it builds n and oo, which the tests then share. The walkers at the end
// run the recursive functions at the nesting limit and one level past it.
struct Terms : testing::Test {
  void SetUp() override {
    init();
    oo = fnc(ORD, ORD);
    n = var("n", ORD);
  }
  u_type *oo = nullptr;
  u_term *n = nullptr;
};

// Diagnostics from type_term go to err and not into the returned string, so a caller that wants
// them must hold an err_capture.
std::string type_text(u_term *x) {
  return printed(write_type, type_term(x));
}

// These comparisons are of pointers: the type of a variable or of an application must be the very
// object stored in the variable's type, not an equal copy.
TEST_F(Terms, TypeTermSharesTheObjectsItDoesNotBuild) {
  EXPECT_EQ(type_term(ZERO), ORD);
  EXPECT_EQ(type_term(n), n->var.typ);
  u_term *f = var("f", fnc(ORD, oo));
  EXPECT_EQ(type_term(ap1(f, ZERO)), f->var.typ->fnc.res);
  EXPECT_EQ(type_term(UNDEF_TERM), UNDEF);
}

TEST_F(Terms, TypeTermOfEveryKind) {
  // A kind that the term functions do not know: it must be typed as undefined, without a message.
  u_term odd = {.kind = {'Z'}};
  struct {
    u_term *x;
    const char *type;
  } cases[] = {
      {SUC, "O->O"},
      {LIM, "(O->O)->O"},
      {I(oo), "(O->O)->O->O"},
      {K(ORD, oo), "O->(O->O)->O"},
      {S(ORD, oo, ORD), "(O->(O->O)->O)->(O->O->O)->O->O"},
      {Y(oo), "((O->O)->O->O)->O->O"},
      {rep(ORD), "O->(O->O)->O->O"},
      {rep(oo), "O->((O->O)->O->O)->(O->O)->O->O"},
      {var("f", oo), "O->O"},
      {ap1(ap1(rep(ORD), n), SUC), "O->O"},
      {ap1(SUC, SUC), "O"},  // only the function is typed
      {UNDEF_TERM, "?"},
      {&odd, "?"},
  };
  // Installed after the table is built, so the empty text checked at the end covers typing and
  // printing but not the building of the terms.
  err_capture e;
  for (auto &c : cases) EXPECT_EQ(type_text(c.x), c.type) << printed(write_term, c.x);
  EXPECT_EQ(e.r.text, "");
}

TEST_F(Terms, ApReportsMismatchesAndBuildsTheNodeAnyway) {
  // Ill-typed on purpose. Used as a function it makes ap report the failed typing first and then
  // its own two messages; used as an argument it is typed only for the check in ap.
  u_term *zz = ap1(ZERO, ZERO);
  struct {
    u_term *f, *x;
    const char *reported;  // by ap
    const char *typed;     // by typing the result, then its type
  } cases[] = {
      {SUC, ZERO, "", "O"},
      {ZERO, ZERO,
       "ap: invalid function\n"
       "ap: bad type\n\tfunction  0  has type O\n\targument  0  has type O\n",
       "type_term: invalid function\n?"},
      {SUC, SUC, "ap: bad type\n\tfunction  suc  has type O->O\n\targument  suc  has type O->O\n",
       "O"},
      {LIM, ZERO, "ap: bad type\n\tfunction  lim  has type (O->O)->O\n\targument  0  has type O\n",
       "O"},
      {zz, ZERO,
       "type_term: invalid function\n"
       "ap: invalid function\n"
       "ap: bad type\n\tfunction - 0  0  has type ?\n\targument  0  has type O\n",
       "type_term: invalid function\ntype_term: invalid function\n?"},
      {SUC, zz,
       "type_term: invalid function\n"
       "ap: bad type\n\tfunction  suc  has type O->O\n\targument - 0  0  has type ?\n",
       "O"},
  };
  for (auto &c : cases) {
    // A fresh capture for each row keeps the messages of one row out of the next.
    err_capture e;
    u_term *a = ap(c.f, c.x);
    ASSERT_EQ(a->kind.k, '-');
    EXPECT_EQ(a->ap.fnc, c.f);
    EXPECT_EQ(a->ap.arg, c.x);
    EXPECT_EQ(e.r.text, c.reported) << printed(write_term, a);
    // Drops what ap reported, so that the next comparison sees only the messages of typing the
    // finished node. For suc applied to zz that is none, since the argument is not typed again.
    e.r.text.clear();
    std::string type = type_text(a);
    EXPECT_EQ(e.r.text + type, c.typed) << printed(write_term, a);
  }
}

TEST_F(Terms, OccurMatchesNameAndTypeInApplicationsOnly) {
  // An array of its own gives the name a different address from the literal "n", which the
  // compiler may share between uses. The row that uses it therefore fails if names are compared by
  // pointer.
  char other_n[] = "n";
  u_term *f = var("f", oo);
  struct {
    u_term *v, *x;
    int occurs;
  } cases[] = {
      {n, n, 1},
      {n, var(other_n, ORD), 1},  // same name, same type: the same variable
      {n, var("n", oo), 0},
      {n, var("m", ORD), 0},
      {n, ZERO, 0},
      {n, ap1(ap1(rep(ORD), ap1(SUC, n)), SUC), 1},
      {n, ap1(ap1(K(ORD, ORD), ZERO), n), 1},
      {n, ap1(f, ap1(f, ZERO)), 0},
      {f, ap1(ap1(rep(ORD), n), f), 1},
      {f, ap1(var("f", fnc(oo, ORD)), n), 0},
      {ZERO, ZERO, 0},  // only a variable occurs
  };
  for (auto &c : cases) EXPECT_EQ(occur(c.v, c.x), c.occurs) << printed(write_term, c.x);
}

TEST_F(Terms, LambdaAbstractsWithIKEtaAndS) {
  u_term *n_oo = var("n", oo);
  u_term *m = var("m", ORD);
  u_term *f = var("f", oo);
  // Its last argument is suc, not n, so S is needed: the function part rep n shrinks to rep by
  // eta, and suc becomes K suc.
  u_term *rep_n_suc = ap1(ap1(rep(ORD), n), SUC);
  u_term *kkn = ap1(ap1(K(ORD, ORD), n), n);
  u_term *ill = ap1(ap1(ZERO, n), ZERO);
  // lim wants an O->O but gets suc n of type O, and 0 in the next term is no function. Both halves
  // of their application thus report, which makes the order of the messages visible.
  u_term *by_lim = ap1(LIM, ap1(SUC, n));
  u_term *by_zero = ap1(ZERO, ap1(SUC, n));
  struct {
    u_term *v, *x;
    const char *term, *type, *reported;
  } cases[] = {
      {n, n, " I [O] ", "O->O", ""},
      {n, ZERO, "- K [O, O]  0 ", "O->O", ""},
      {n, m, "- K [O, O]  <m:O> ", "O->O", ""},
      {n, n_oo, "- K [O->O, O]  <n:O->O> ", "O->O->O", ""},
      {n, ap1(SUC, n), " suc ", "O->O", ""},
      {n, ap1(f, n), " <f:O->O> ", "O->O", ""},
      {n, rep_n_suc, "-- S [O, O->O, O->O]  rep [O] - K [O->O, O]  suc ", "O->O->O", ""},
      {n, kkn, "-- S [O, O, O]  K [O, O]  I [O] ", "O->O", ""},  // no eta: n is in K n
      {f, ap1(ap1(rep(ORD), n), f), "- rep [O]  <n:O> ", "(O->O)->O->O", ""},
      {f, ap1(ap1(ap1(rep(ORD), n), f), ZERO),
       "-- S [O->O, O, O] - rep [O]  <n:O> - K [O, O->O]  0 ", "(O->O)->O", ""},
      {ZERO, n, " U ", "?", "lambda: 1st arg not variable\n"},
      // the function part has no function type: S gets the undefined type
      {n, ill, "-- S [O, O, ?]  0 - K [O, O]  0 ", "O->?",
       "type_term: invalid function\n"
       "ap: bad type\n\tfunction  S [O, O, ?]  has type (O->O->?)->(O->O)->O->?\n"
       "\targument  0  has type O\n"},
      // diagnostics come from the argument part, then the function part,
      // then the typing of the argument, then the application of S
      {n, ap1(by_lim, by_zero),
       "-- S [O, ?, ?] -- S [O, O, O] - K [(O->O)->O, O]  lim  suc -- S [O, O, ?] - K [O, O]  0  "
       "suc ",
       "O->?",
       "ap: bad type\n\tfunction  S [O, O, ?]  has type (O->O->?)->(O->O)->O->?\n"
       "\targument - K [O, O]  0  has type O->O\n"
       "ap: bad type\n\tfunction  S [O, O, O]  has type (O->O->O)->(O->O)->O->O\n"
       "\targument - K [(O->O)->O, O]  lim  has type O->(O->O)->O\n"
       "type_term: invalid function\n"
       "ap: bad type\n\tfunction  S [O, ?, ?]  has type (O->?->?)->(O->?)->O->?\n"
       "\targument -- S [O, O, O] - K [(O->O)->O, O]  lim  suc  has type O->O\n"},
  };
  for (auto &c : cases) {
    err_capture e;
    u_term *l = lambda(c.v, c.x);
    // The capture is still active, so the expected messages also require that typing the
    // abstraction adds none of its own.
    std::string type = type_text(l);
    EXPECT_EQ(printed(write_term, l), c.term) << printed(write_term, c.x);
    EXPECT_EQ(type, c.type) << printed(write_term, c.x);
    EXPECT_EQ(e.r.text, c.reported) << printed(write_term, c.x);
  }
}

TEST_F(Terms, LambdaBuildsOnTheVariableAndReturnsSharedParts) {
  u_term *l = lambda(n, n);
  ASSERT_EQ(l->kind.k, 'I');
  EXPECT_EQ(l->I.a, n->var.typ);
  u_term *f = ap1(SUC, ap1(SUC, ZERO));
  EXPECT_EQ(lambda(n, ap1(f, n)), f);
  EXPECT_EQ(lambda(ZERO, n), UNDEF_TERM);
  u_term *k = lambda(n, f);
  ASSERT_EQ(k->kind.k, '-');
  EXPECT_EQ(k->ap.arg, f);
}

// Terms and types nested `levels` deep.
u_type *arrows(int levels) {
  // One level is a bare O and each further level adds an arrow on the result side: 3 gives
  // O->O->O, 7 characters, which is 3 * 3 - 2.
  u_type *t = ORD;
  for (int i = 1; i < levels; ++i) t = fnc(ORD, t);
  return t;
}

u_term *suc_chain(int levels) {
  // Three levels print as "- suc - suc  0 ": 6 characters for each of the two applications and 3
  // for the zero, so 6 * 3 - 3 = 15.
  u_term *x = ZERO;
  for (int i = 1; i < levels; ++i) x = ap1(SUC, x);
  return x;
}

u_term *applied(int levels) {
  // Nests on the function side, the one type_term descends. The variable has levels - 1 arrows and
  // gets as many arguments, so the final type is O.
  u_term *x = var("f", arrows(levels));
  for (int i = 1; i < levels; ++i) x = ap1(x, ZERO);
  return x;
}

using Walker = void (*)(int levels);

// Each entry builds its own input of the given depth and runs one recursive function on it, so the
// same table serves both the passing and the stopping test.
const Walker walkers[] = {
    [](int levels) { EXPECT_EQ(printed(write_term, suc_chain(levels)).size(), 6u * levels - 3); },
    [](int levels) { EXPECT_EQ(printed(write_type, arrows(levels)).size(), 3u * levels - 2); },
    [](int levels) { EXPECT_EQ(occur(var("n", ORD), suc_chain(levels)), 0); },
    [](int levels) { EXPECT_EQ(equal_type(arrows(levels), arrows(levels)), 1); },
    [](int levels) { EXPECT_EQ(type_term(applied(levels))->kind.k, 'O'); },
};

TEST_F(Terms, WalkersReachTheNestingLimit) {
  for (Walker w : walkers) w(MAX_DEPTH);
}

using Terms_DeathTest = Terms;

// Each statement runs in a child process, so the exit does not end the test run. The last check
// shows that lambda already stops on a chain of exactly MAX_DEPTH levels, which occur alone still
// walks.
TEST_F(Terms_DeathTest, WalkersStopBeyondTheNestingLimit) {
  const char *message = "^ordtype\\.cc: terms nested deeper than 10000 levels\n$";
  for (Walker w : walkers) EXPECT_EXIT(w(MAX_DEPTH + 1), testing::ExitedWithCode(255), message);
  EXPECT_EXIT(lambda(n, suc_chain(MAX_DEPTH)), testing::ExitedWithCode(255), message);
}

}  // namespace
