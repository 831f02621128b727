// Simply typed combinatory logic over the ordinals: types, terms, type
// inference, application with checks, and bracket abstraction.
#ifndef ORDTYPE_ORDTYPE_H_
#define ORDTYPE_ORDTYPE_H_

#include "stream.h"

union u_type;
union u_term;

// Every node is a union whose members are structures that all begin with
// the kind `k`. The member `kind` reads the kind of any node; the kind then
// decides which other member is the node's own, and only that one is read.

struct type_kind {
  char k;  // 'O' ordinals, 'U' undefined; only ORD and UNDEF
};

struct type_fnc {
  char k;  // 'F'
  u_type *arg;
  u_type *res;
};

union u_type {
  type_kind kind;
  type_fnc fnc;
};

struct term_kind {
  char k;  // '0' zero, '\'' successor, 'L' limit, 'U' undefined
};

struct term_I {
  char k;  // 'I'
  u_type *a;
};

struct term_K {
  char k;  // 'K'
  u_type *a, *b;
};

struct term_S {
  char k;  // 'S'
  u_type *a, *b, *c;
};

struct term_Y {
  char k;  // 'Y'
  u_type *a;
};

struct term_rep {
  char k;  // 'r'
  u_type *a;
};

struct term_ap {
  char k;  // '-'
  u_term *fnc, *arg;
};

// A variable is identified by its name and its type together.
struct term_var {
  char k;  // 'V'
  const char *name;
  u_type *typ;
};

union u_term {
  term_kind kind;
  term_I I;
  term_K K;
  term_S S;
  term_Y Y;
  term_rep rep;
  term_ap ap;
  term_var var;
};

// The constants; `init` sets their kinds and must run before anything else.
extern u_type ORD[1];
extern u_type UNDEF[1];
extern u_term ZERO[1];
extern u_term SUC[1];
extern u_term LIM[1];
extern u_term UNDEF_TERM[1];

// Nodes that may still be allocated before allocation fails; negative means
// no limit (the default, restored by `init`). Lets the tests exhaust memory.
extern long alloc_budget;

// Nesting of the walkers over types and terms is bounded: beyond MAX_DEPTH
// nested calls the program reports it on `err` and ends with status 255.
constexpr int MAX_DEPTH = 10000;

void init();

// Constructors: one new heap node each, never freed; the given pointers are
// stored, nothing is copied. On exhausted memory the program ends with 255.
u_type *fnc(u_type *a, u_type *b);
u_term *I(u_type *a);
u_term *K(u_type *a, u_type *b);
u_term *S(u_type *a, u_type *b, u_type *c);
u_term *Y(u_type *a);
u_term *rep(u_type *a);
u_term *var(const char *name, u_type *t);
u_term *ap1(u_term *fnc, u_term *arg);  // no type check

int equal_type(u_type *a, u_type *b);
void write_type(u_type *t, put_fnct *put);
void write_term(u_term *x, put_fnct *put);

// Type inference: the type follows from the structure in one pass.
u_type *type_term(u_term *x);
u_type *type_term_1(u_term *x);

// Application that checks the argument against the function's type and
// reports a mismatch on `err`; the node is built in every case.
u_term *ap(u_term *fnc, u_term *arg);

int occur(u_term *v, u_term *x);

// Bracket abstraction of the variable v from x, with eta-reduction.
u_term *lambda(u_term *v, u_term *x);
u_term *lambda_1(u_term *v, u_term *x);

// The fixed series of ordinal terms printed on `out`; returns the exit status.
int ordtype_main();

#endif  // ORDTYPE_ORDTYPE_H_
