// demcheck: evaluator of demonstrations over de Bruijn lambda terms.
//
// Every object is a node of one pool; equal content is one node, so terms and
// demonstrations are compared by pointer. Building with DEMCHECK0 defined
// gives the earlier program demcheck0: no node_apsubstr, no node_substlr.
#ifndef DEMCHECK_DEMCHECK_H
#define DEMCHECK_DEMCHECK_H

#include <cstdint>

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
};

// Longest name a node can hold, and the size of its storage.
constexpr int name_max = 9;

struct dem {
  enum node _node;
  std::int16_t _level;
  char *_name;
  struct dem *_subdem[2];
  struct dem *_lr[2];
  struct dem *_value;
  struct dem *_red[2];
  struct dem *_exec;
  char _buf[name_max + 1];
};

constexpr int pool_size = 500;

struct memory {
  std::int16_t ndems;
  std::int16_t max_dems;
  struct dem dems[pool_size];
};

// ---- pool.cc ----
extern struct memory _memory;
// Empties the pool and puts the reader, the rewrite context and the depth
// count back to their start.
void init(struct memory *pm);
struct dem *_mkdem(struct memory *pm, enum node node, int level, char *name, struct dem *sd0,
                   struct dem *sd1);
struct dem *mkdem(enum node node, int level, char *name, struct dem *sd0, struct dem *sd1);
// Gives node d of the pool the name (null for none). Every change of a
// node's name after its creation goes through here: the pool's indexes
// follow the names.
void set_name(struct memory *pm, struct dem *d, char *name);

// Bound on nested calls of the recursive operations (reader, sides, de
// Bruijn operations, reduction, printer). Going deeper writes
// "Nesting too deep\n" and ends the program with status 1.
constexpr int max_depth = 4000;
extern int depth;
void enter();
inline void leave() {
  --depth;
}

// ---- reader.cc ----
struct myfcb {
  std::int16_t fh;
};
constexpr int max_files = 30;        // entry 0 unused: at most 29 open files
constexpr int token_size = 30;       // token buffer, NUL included
constexpr int file_name_size = 200;  // file-name buffer, NUL included
extern struct myfcb files[max_files];
extern std::int16_t file_level;
extern const char *const code_instr[14];
extern struct dem *used;
void reset_reader();
int mygetchar1();
int myopen(struct myfcb *fcb, char *filename);
int myclose(struct myfcb *fcb);
int myfgetc(struct myfcb *fcb);
int mygetchar2();
int mygetchar();
struct dem *_read_dem(struct memory *pm);

// ---- debruijn.cc ----
struct dem *shift(int m, int n, struct dem *x);
struct dem *subst1(int n, struct dem *y, struct dem *z);
struct dem *subst(int n, struct dem *y, struct dem *z);
struct dem *DBname(int n, struct dem *x, struct dem *y);
struct dem *vlambda(struct dem *x, struct dem *y);

// ---- sides.cc ----
constexpr int op_lr = 29292;   // 'l' | 'r' << 8: a side is asked for
constexpr int op_print = 112;  // 'p': the node is printed
struct dem *lr1(int r, struct dem *d, int flag_exec);
struct dem *lr(int r, struct dem *d);
struct dem *lr_noexec(int r, struct dem *d);
struct dem *ext(enum node node, int op, struct dem *d, int r);
struct dem *exec(struct dem *d);

// ---- reduce.cc ----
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

// ---- print.cc ----
void print(struct dem *d);
void printlr(struct dem *x);

#endif
