// Independent checker of saved theorem lists: its own terms and its own reader.
//
// Nothing here comes from the prover: the terms, the reader of the prefix
// form, the rules and the order of the check are written again from the
// rules of the theorem table, so that a fault of the prover's engine is not
// repeated here.  Every walk over a term is iterative, so a term as deep as
// the file is long costs memory, never the machine stack.
#ifndef EQCHECK_EQCHECK_H_
#define EQCHECK_EQCHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- terms (terms.cc) ----

// A term: an atom is -1 - its byte (-1 to -256); a node is its position in
// the store.  Nodes are kept once (hash-consed), so two terms are equal
// exactly when their numbers are.
using term = int32_t;

constexpr bool is_atom(term t) {
  return t < 0;
}
constexpr term atom_of(unsigned char c) {
  return -1 - static_cast<term>(c);
}
constexpr unsigned char atom_byte(term t) {
  return static_cast<unsigned char>(-1 - t);
}

struct term_store {
  std::vector<term> fun, arg;  // node n is fun[n] applied to arg[n]
  std::vector<term> table;     // open addressing by (fun, arg): a node, or -1 for none
  std::vector<term> work;      // the walkers' stack, kept between calls
};

// The node for f applied to a, found or made.
term app(term_store &s, term f, term a);

// Reads one term in prefix form ("-" applies the next term to the one after
// it; any other byte is an atom) from text at pos, which moves past it.
// Bytes that end a word (space, tab, newline, NUL) are no atom: false then,
// with pos at the byte that broke the term.
bool read_prefix(term_store &s, const std::string &text, size_t &pos, term &out);

// The prefix form of t, cut after about limit bytes with "...".
std::string prefix_form(const term_store &s, term t, size_t limit = 160);

// Whether text at pos holds the parenthesised form ("(f a)", every atom its
// byte then NUL, or 0x7F after a byte of 0x80 or more) of the term whose
// prefix form, already read whole, begins at prefix_at; pos moves past it
// when it does, and to the first byte that differs when not.
bool match_parenthesised(term_store &s, const std::string &text, size_t prefix_at, size_t &pos);

// Whether x occurs in r (x is r, or is inside it).
bool occurs(const term_store &s, term x, term r);

// y with every x replaced by a, except under a binder of x: a node whose
// function part is (^ x) is kept whole.
term substitute(term_store &s, term x, term y, term a);

// ---- lists (check.cc) ----

constexpr int N_SLOTS = 3000;  // theorem numbers run from 0 to 2999

// What the check of one list prints: a line per fault, in line order, each
// "NAME:LINE: ...", then for each theorem asked the axioms it rests on, then
// the summary line; holds when there is no fault and every theorem asked is
// in the list.
struct check_report {
  std::string out;
  bool holds = true;
};

// Checks the list text (a whole file) shown as name; asked are the theorem
// numbers (0 to 2999) whose axioms are listed.
check_report check_list(const std::string &name, const std::string &text,
                        const std::vector<int> &asked);

#endif  // EQCHECK_EQCHECK_H_
