// Demonstration evaluator: nodes, the pool and the operations of every unit.
//
// Every object is a node of one pool; equal content is one node, so terms and
// demonstrations are compared by pointer. Sub-demonstrations are always older
// than their node, so following them from any node visits at most POOL_SIZE
// nodes: that bounds the depth of every walk over the parts of a node.
#ifndef DEMCHECK_DEMCHECK_H_
#define DEMCHECK_DEMCHECK_H_

#include <cstdint>

// ---- the earlier build ----
//
// Built with DEMCHECK0 defined, the same sources give the earlier program
// demcheck0, which lacks:
//   - the kinds node_apsubstr and node_substlr (the kinds after them are
//     numbered two lower);
//   - the reader's forms `~` (the character begins a name) and `&$` (it reads
//     as an instruction word, which is not in the table);
//   - the special names *sym, *<, *> and */< of the application rule (they
//     are ordinary names there).
// The two kinds keep their names in the earlier build, placed after all the
// others: no node is ever made of them there, so the code that names them is
// the same in both builds. LATER_BUILD switches the reader and the
// application rule, the only places where the two builds behave apart.
#ifdef DEMCHECK0
constexpr bool LATER_BUILD = false;
constexpr const char PROGRAM_NAME[] = "demcheck0";
#else
constexpr bool LATER_BUILD = true;
constexpr const char PROGRAM_NAME[] = "demcheck";
#endif

// ---- nodes and the pool (pool.cc) ----

// Node kinds, kept in 16 bits.
enum node : std::int16_t {
  node_ap1,
  node_transym,
  node_ltransym,
  node_rtransym,
  node_symbol,
  node_var,
  node_lambda,
  node_subst,
  node_apsubst,
#ifndef DEMCHECK0
  node_apsubstr,
  node_substlr,
#endif
  node_axiom,
  node_read,
  node_instr,
  node_int,
  node_top,
  node_left,
  node_right,
  node_refl,
  node_Refl,
#ifdef DEMCHECK0
  node_apsubstr,  // never made in this build
  node_substlr,   // never made in this build
#endif
};

// Longest name a node can hold; its storage has one more for the NUL.
constexpr int MAX_NAME = 9;

struct dem {
  enum node _node;
  std::int16_t _level;
  char *_name;
  struct dem *_subdem[2];
  struct dem *_lr[2];
  struct dem *_value;
  struct dem *_red[2];
  struct dem *_exec;
  char _buf[MAX_NAME + 1];
};

constexpr int POOL_SIZE = 500;

struct memory {
  std::int16_t ndems;
  std::int16_t max_dems;
  struct dem dems[POOL_SIZE];
};

extern struct memory _memory;
// Empties the pool and puts the reader, the rewrite context and the depth
// count back to their start.
void init(struct memory *pm);
struct dem *_mkdem(struct memory *pm, enum node node, int level, char *name, struct dem *sd0,
                   struct dem *sd1);
struct dem *mkdem(enum node node, int level, char *name, struct dem *sd0, struct dem *sd1);
// Gives node d of the pool the name (null for none). Every change of a
// node's name after its creation goes through here: the pool's indexes
// follow the names, and side_changes counts the change.
void set_name(struct memory *pm, struct dem *d, char *name);
// The position of d among the nodes in use of the pool, or -1.
int position_of(const struct memory *pm, const struct dem *d);

inline bool is_application(const struct dem *d) {
  return d != nullptr && (d->_node == node_apsubst || d->_node == node_apsubstr);
}

// Bound on nested calls of the recursive operations (reader, sides, de
// Bruijn operations, reduction, printer). Going deeper writes
// "Nesting too deep\n" and ends the program with status 1. A native
// program runs its prompt loop on a stack made for this bound
// (on_big_stack); a WebAssembly build lives on the stack its host gives it,
// far smaller.
#ifdef __EMSCRIPTEN__
constexpr int MAX_DEPTH = 4000;
#else
constexpr int MAX_DEPTH = 200000;
#endif
// The bound in force: MAX_DEPTH, or less in proportion where the system would
// not give the whole stack (a limit on the address space).
extern int depth_limit;
extern int depth;
void enter();
inline void leave() {
  --depth;
}

// ---- the stack of the prompt loop (platform.cc) ----

// Runs body on a stack that holds MAX_DEPTH nested calls (a thread of its
// own, the caller waiting for it), or on the caller's own stack in a
// WebAssembly build.  Where the whole stack is refused, a smaller one is
// taken and depth_limit shrinks with it.
void on_big_stack(void (*body)());

// ---- input sources and the reader (reader.cc) ----

struct myfcb {
  std::int16_t fh;
};
constexpr int MAX_FILES = 30;        // entry 0 unused: at most 29 open files
constexpr int TOKEN_SIZE = 30;       // token buffer, NUL included
constexpr int FILE_NAME_SIZE = 200;  // file-name buffer, NUL included
extern struct myfcb files[MAX_FILES];
extern std::int16_t file_level;

// The instruction words, in the order of code_instr: a word's position is
// the _level of its node_instr.
enum instr_word {
  w_node,
  w_subdem,
  w_eq,
  w_posp,
  w_lr,
  w_read,
  w_print,
  w_quote,
  w_eval,
  w_getctx,
  w_setctx,
  w_plus,
  w_tplus,
  w_minus,
  N_WORDS
};
extern const char *const code_instr[N_WORDS];

extern struct dem *used;
void reset_reader();
int mygetchar1();
int myopen(struct myfcb *fcb, char *filename);
int myclose(struct myfcb *fcb);
int myfgetc(struct myfcb *fcb);
int mygetchar2();
int mygetchar();
struct dem *_read_dem(struct memory *pm);

// ---- de Bruijn operations (debruijn.cc) ----

struct dem *shift(int m, int n, struct dem *x);
struct dem *subst1(int n, struct dem *y, struct dem *z);
struct dem *subst(int n, struct dem *y, struct dem *z);
struct dem *DBname(int n, struct dem *x, struct dem *y);
struct dem *vlambda(struct dem *x, struct dem *y);

// ---- sides (sides.cc) ----

constexpr int OP_LR = 29292;   // 'l' | 'r' << 8: a side is asked for
constexpr int OP_PRINT = 112;  // 'p': the node is printed
struct dem *lr1(int r, struct dem *d, int flag_exec);
struct dem *lr(int r, struct dem *d);
struct dem *lr_noexec(int r, struct dem *d);
struct dem *ext(enum node node, int op, struct dem *d, int r);
struct dem *exec(struct dem *d);
// Reads the demonstration that a side asks for (the right side of `?`).
struct dem *read_for_side();
// Counts what can make a side computed again come out otherwise: a
// demonstration read for a side, a name given by a definition. A side whose
// computation left the count where it was would be the same node, computed
// by the same steps, if it were computed again.
extern unsigned long side_changes;

inline struct dem *L(struct dem *x) {
  return lr(0, x);
}
inline struct dem *R(struct dem *x) {
  return lr(1, x);
}

// ---- derived rules and reduction (reduce.cc) ----

int atom(struct dem *d);
struct dem *transym1(struct dem *ab, struct dem *ac);
struct dem *sym(struct dem *ab);
struct dem *trans(struct dem *ab, struct dem *bc);
struct dem *red(struct dem *x);
struct dem *red1(struct dem *x, int red_arg);
struct dem *red2(struct dem *x, int red_arg);
struct dem *red3(struct dem *x, int red_arg);
struct dem *reduc(struct dem *ab, int red_arg);
struct dem *loop_right(struct dem *d);

// ---- printer and the end of a run (print.cc) ----

void print(struct dem *d);
void printlr(struct dem *x);
// Ends the program with the status, or with status 1 and one line on the
// standard error when the standard output could not be written.
[[noreturn]] void end_run(int status);
// The cause of a failed write of the standard output met on the way (a
// flush before a read), or 0: such a flush drops what it could not write.
extern int output_error;

#endif  // DEMCHECK_DEMCHECK_H_
