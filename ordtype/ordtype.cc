// Types, terms, inference and abstraction of the typed ordinal terms, and the
// fixed series that the program prints.
//
// Choices made where the design left them open:
// - The kind of a node is read through the union member `kind` (a structure
//   holding only `k`); every member is a structure beginning with `k`, so the
//   kind can be read whatever the node is.
// - The six constants are one-element arrays, like the sinks `out` and `err`,
//   so their names serve as pointers.
// - `sput` and `var` take `const char *`; a variable keeps the caller's string.
// - The out-of-memory message names the source file without its folders and
//   the line of the constructor's allocation, cut to 200 characters.
// - `alloc_budget` counts the nodes that may still be allocated (negative: no
//   limit, restored by `init`, which also resets the nesting count), so tests
//   can exhaust memory.
// - The walkers (`equal_type`, `write_type`, `write_term`, `type_term`,
//   `occur`, `lambda`) nest at most MAX_DEPTH calls; beyond that the program
//   reports it and ends with status 255, so no input overflows the stack.
// - Abstraction over an application whose function part has no function type
//   gives S the undefined type as its third type; the reports of `ap` follow.
// - `occur` with a first argument that is not a variable answers 0.
// - Sanitizer builds switch the leak checker off: nodes are never freed.
#include "ordtype.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

u_type ORD[1];
u_type UNDEF[1];
u_term ZERO[1];
u_term SUC[1];
u_term LIM[1];
u_term UNDEF_TERM[1];

long alloc_budget = -1;

#ifdef __SANITIZE_ADDRESS__
// Nodes are never freed, by design: the leak checker of sanitizer builds
// would report every one of them at exit.
extern "C" const char *__lsan_default_options() {
  return "detect_leaks=0";
}
#endif

namespace {

int depth = 0;  // nested calls of the walkers now running

// The file name without its folders, for the out-of-memory message.
constexpr const char *base_name(const char *path) {
  const char *b = path;
  for (const char *s = path; *s != '\0'; ++s)
    if (*s == '/') b = s + 1;
  return b;
}

constexpr const char *source_name = base_name(__FILE__);

void deeper() {
  if (++depth <= MAX_DEPTH) return;
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s: terms nested deeper than %d levels\n", source_name,
                MAX_DEPTH);
  sput(buf, err);
  std::exit(-1);
}

void shallower() {
  --depth;
}

// One new heap node holding `node`; `line`, `structure` and `name` say where
// and what, should memory run out.
template <class U>
U *take(const U &node, int line, const char *structure, const char *name) {
  U *p = nullptr;
  if (alloc_budget != 0) p = new (std::nothrow) U(node);
  if (p == nullptr) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s(%d): insufficient memory to allocate %s %s\n", source_name,
                  line, structure, name);
    sput(buf, err);
    std::exit(-1);
  }
  if (alloc_budget > 0) --alloc_budget;
  return p;
}

// x is the variable v: same name and equal type. v must be a variable.
int same_var(u_term *v, u_term *x) {
  return x->kind.k == 'V' && std::strcmp(x->var.name, v->var.name) == 0 &&
         equal_type(x->var.typ, v->var.typ);
}

}  // namespace

void init() {
  ORD->kind.k = 'O';
  UNDEF->kind.k = 'U';
  ZERO->kind.k = '0';
  SUC->kind.k = '\'';
  LIM->kind.k = 'L';
  UNDEF_TERM->kind.k = 'U';
  alloc_budget = -1;
  depth = 0;
}

u_type *fnc(u_type *a, u_type *b) {
  return take(u_type{.fnc = {'F', a, b}}, __LINE__, "struct type_fnc", "f");
}

u_term *I(u_type *a) {
  return take(u_term{.I = {'I', a}}, __LINE__, "struct term_I", "i");
}

u_term *K(u_type *a, u_type *b) {
  return take(u_term{.K = {'K', a, b}}, __LINE__, "struct term_K", "k");
}

u_term *S(u_type *a, u_type *b, u_type *c) {
  return take(u_term{.S = {'S', a, b, c}}, __LINE__, "struct term_S", "s");
}

u_term *Y(u_type *a) {
  return take(u_term{.Y = {'Y', a}}, __LINE__, "struct term_Y", "y");
}

u_term *rep(u_type *a) {
  return take(u_term{.rep = {'r', a}}, __LINE__, "struct term_rep", "r");
}

u_term *var(const char *name, u_type *t) {
  return take(u_term{.var = {'V', name, t}}, __LINE__, "struct term_var", "v");
}

u_term *ap1(u_term *fnc, u_term *arg) {
  return take(u_term{.ap = {'-', fnc, arg}}, __LINE__, "struct term_ap", "a");
}

int equal_type(u_type *a, u_type *b) {
  deeper();
  int r;
  if (a->kind.k != b->kind.k)
    r = 0;
  else if (a->kind.k != 'F')
    r = 1;
  else
    r = equal_type(a->fnc.arg, b->fnc.arg) ? equal_type(a->fnc.res, b->fnc.res) : 0;
  shallower();
  return r;
}

void write_type(u_type *t, put_fnct *put) {
  deeper();
  switch (t->kind.k) {
    case 'F':
      if (t->fnc.arg->kind.k == 'F') {
        sput("(", put);
        write_type(t->fnc.arg, put);
        sput(")", put);
      } else {
        write_type(t->fnc.arg, put);
      }
      sput("->", put);
      write_type(t->fnc.res, put);
      break;
    case 'O': sput("O", put); break;
    default: sput("?", put);
  }
  shallower();
}

void write_term(u_term *x, put_fnct *put) {
  deeper();
  switch (x->kind.k) {
    case '\'': sput(" suc ", put); break;
    case '-':
      sput("-", put);
      write_term(x->ap.fnc, put);
      write_term(x->ap.arg, put);
      break;
    case '0': sput(" 0 ", put); break;
    case 'I':
      sput(" I [", put);
      write_type(x->I.a, put);
      sput("] ", put);
      break;
    case 'K':
      sput(" K [", put);
      write_type(x->K.a, put);
      sput(", ", put);
      write_type(x->K.b, put);
      sput("] ", put);
      break;
    case 'L': sput(" lim ", put); break;
    case 'S':
      sput(" S [", put);
      write_type(x->S.a, put);
      sput(", ", put);
      write_type(x->S.b, put);
      sput(", ", put);
      write_type(x->S.c, put);
      sput("] ", put);
      break;
    case 'U': sput(" U ", put); break;
    case 'V':
      sput(" <", put);
      sput(x->var.name, put);
      sput(":", put);
      write_type(x->var.typ, put);
      sput("> ", put);
      break;
    case 'Y':
      sput(" Y [", put);
      write_type(x->Y.a, put);
      sput("] ", put);
      break;
    case 'r':
      sput(" rep [", put);
      write_type(x->rep.a, put);
      sput("] ", put);
      break;
    default: sput("?", put);
  }
  shallower();
}

u_type *type_term(u_term *x) {
  deeper();
  u_type *t = type_term_1(x);
  shallower();
  return t;
}

u_type *type_term_1(u_term *x) {
  switch (x->kind.k) {
    case '0': return ORD;
    case '\'': return fnc(ORD, ORD);
    case 'L': return fnc(fnc(ORD, ORD), ORD);
    case 'I': return fnc(x->I.a, x->I.a);
    case 'K': return fnc(x->K.a, fnc(x->K.b, x->K.a));
    case 'S': {
      u_type *a = x->S.a, *b = x->S.b, *c = x->S.c;
      return fnc(fnc(a, fnc(b, c)), fnc(fnc(a, b), fnc(a, c)));
    }
    case 'Y': return fnc(fnc(x->Y.a, x->Y.a), x->Y.a);
    case 'r': {
      u_type *a = x->rep.a;
      return fnc(ORD, fnc(fnc(a, a), fnc(a, a)));
    }
    case 'V': return x->var.typ;
    case '-': {
      u_type *tf = type_term(x->ap.fnc);
      if (tf->kind.k != 'F') {
        sput("type_term: invalid function\n", err);
        return UNDEF;
      }
      return tf->fnc.res;
    }
    default: return UNDEF;
  }
}

u_term *ap(u_term *f, u_term *x) {
  u_type *tf = type_term(f);
  if (tf->kind.k != 'F') sput("ap: invalid function\n", err);
  u_type *ta = type_term(x);
  if (tf->kind.k != 'F' || !equal_type(tf->fnc.arg, ta)) {
    sput("ap: bad type\n\tfunction ", err);
    write_term(f, err);
    sput(" has type ", err);
    write_type(tf, err);
    sput("\n\targument ", err);
    write_term(x, err);
    sput(" has type ", err);
    write_type(ta, err);
    sput("\n", err);
  }
  return ap1(f, x);
}

int occur(u_term *v, u_term *x) {
  if (v->kind.k != 'V') return 0;  // only a variable can occur
  deeper();
  int r;
  if (same_var(v, x))
    r = 1;
  else if (x->kind.k == '-')
    r = occur(v, x->ap.fnc) ? 1 : occur(v, x->ap.arg);
  else
    r = 0;
  shallower();
  return r;
}

u_term *lambda(u_term *v, u_term *x) {
  deeper();
  u_term *r = lambda_1(v, x);
  shallower();
  return r;
}

u_term *lambda_1(u_term *v, u_term *x) {
  if (v->kind.k != 'V') {
    sput("lambda: 1st arg not variable\n", err);
    return UNDEF_TERM;
  }
  if (same_var(v, x)) return I(v->var.typ);
  if (!occur(v, x)) return ap(K(type_term(x), v->var.typ), x);
  // v occurs in x and is not x: x is an application.
  u_term *f = x->ap.fnc;
  u_term *a = x->ap.arg;
  if (same_var(v, a) && !occur(v, f)) return f;
  u_type *tf = type_term(f);
  u_term *la = lambda(v, a);
  u_term *lf = lambda(v, f);
  u_type *ta = type_term(a);
  // An ill-typed f has no result type: S then gets the undefined type.
  u_type *r = tf->kind.k == 'F' ? tf->fnc.res : UNDEF;
  return ap(ap(S(v->var.typ, ta, r), lf), la);
}

namespace {

void print_term(u_term *x) {
  sput("x = ", out);
  write_term(x, out);
  sput("\nt = ", out);
  write_type(type_term(x), out);
  sput("\n", out);
}

// rep[a] i g z: i iterations of g from z.
u_term *iterate(u_type *a, u_term *i, u_term *g, u_term *z) {
  return ap(ap(ap(rep(a), i), g), z);
}

}  // namespace

int ordtype_main() {
  init();
  u_type *o = ORD;
  u_type *oo = fnc(o, o);

  // lim (S[O,O,O] (S[O,O->O,O->O] rep[O] (K[O->O,O] suc)) (K[O,O] (lim I[O])))
  u_term *lim_i = ap(LIM, I(o));
  u_term *step = ap(ap(S(o, oo, oo), rep(o)), ap(K(oo, o), SUC));
  u_term *base = ap(K(o, o), lim_i);
  u_term *first = ap(LIM, ap(ap(S(o, o, o), step), base));
  print_term(first);

  u_term *n = var("n", o);
  u_term *second = iterate(o, n, SUC, ap(LIM, I(o)));
  print_term(second);
  u_term *third = lambda(n, second);
  print_term(third);
  print_term(ap(LIM, third));

  u_term *x = var("x", o);
  u_term *plus_omega = lambda(x, ap(LIM, lambda(n, iterate(o, n, SUC, x))));
  u_term *omega_2 = ap(LIM, lambda(n, iterate(o, n, plus_omega, ZERO)));
  sput("Type of omega_2 = ", out);
  write_type(type_term(omega_2), out);
  sput("\n", out);

  u_term *plus_omega_2 = lambda(x, ap(LIM, lambda(n, iterate(o, n, plus_omega, x))));
  sput("Type of plus_omega_2 is ", out);
  write_type(type_term(plus_omega_2), out);

  u_term *f = var("f", oo);
  u_term *p = var("p", o);
  u_term *next = lambda(f, lambda(x, ap(LIM, lambda(p, iterate(o, p, f, x)))));
  u_term *plus_omega_n = lambda(n, iterate(oo, n, next, SUC));
  sput("\nType of plus_omega_n is ", out);
  write_type(type_term(plus_omega_n), out);

  u_term *omega_n = lambda(n, ap(ap(plus_omega_n, n), ZERO));
  sput("\nType of omega_n is ", out);
  write_type(type_term(omega_n), out);

  u_term *omega_omega = ap(LIM, omega_n);
  sput("\nType of omega_omega is ", out);
  write_type(type_term(omega_omega), out);

  u_term *plus_omega_omega = lambda(x, ap(LIM, lambda(n, ap(ap(plus_omega_n, n), x))));
  sput("\nType of plus_omega_omega is ", out);
  write_type(type_term(plus_omega_omega), out);
  sput("\n", out);
  return 0;
}
