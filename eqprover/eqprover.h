// Equation prover: shared tables, types and operations of every unit.
//
// Expressions are 16-bit values: negative is an atom (0x8000 plus its
// character), zero or positive is a node of `paires`.  Theorem numbers are
// 16-bit positions in `theoremes`; -1 means no theorem.  Every table is
// static and fixed; `init` puts all of them back into their start-up state.
#ifndef EQPROVER_EQPROVER_H_
#define EQPROVER_EQPROVER_H_

#include <cstdarg>
#include <cstdint>
#include <cstdio>

// ---- expressions (expr.cc), printed through the buffer of output.cc ----

constexpr int N_PAIRES = 1500;

constexpr int atome(int c) {
  return static_cast<int16_t>(static_cast<uint16_t>(0x8000 | c));
}
constexpr int I = atome('I');
constexpr int K = atome('K');
constexpr int S = atome('S');
constexpr int LAMBDA = atome('^');
constexpr int COND = atome('!');
constexpr int COND2 = atome('?');
constexpr int UN = atome('1');
constexpr int NOCC = atome('N');

struct paire {
  int16_t f;
  int16_t a;
};

extern paire paires[N_PAIRES];
extern int libre;

int ap(int f, int a);
int readexpr();
int readeq(int *x, int *y);  // 1 when an equation was read, 0 after a syntax error
void printexpr(int x);
void pfrexpr(int x);
// Buffered writing to `sortie`: the pieces of one line, then vider_sortie.
void ecrire_c(int c);
void ecrire_s(const char *s);
void ecrire_d(int n);
void ecrire_printexpr(int x);
void ecrire_pfrexpr(int x);
void vider_sortie();
int occ(int x, int r);
int equal(int x, int y);
int subst(int x, int y, int a);
int abstract(int x, int r);
int atome_lu(int c);             // the atom of an input character (or EOF)
int classe_expr(int x);          // the first node of the same structure (an atom is its own)
unsigned melange(int f, int a);  // the hash of a pair of 16-bit values
// A pass number for one walk over the nodes: a cell of `passes` holding the
// current number was seen in this walk.  All cells are cleared on wrap.
void passe_suivante(int16_t &n, int16_t *passes);
void expr_reset();
void output_reset();
// Formatted text on the standard output (or into a replay's sink), and the
// system's report of an error as perror writes it on the standard error.
void imprimer(const char *format, ...) __attribute__((format(printf, 1, 2)));
void vimprimer(const char *format, va_list args) __attribute__((format(printf, 1, 0)));
void imprimer_systeme(const char *prefixe, int erreur);

// ---- theorem table and primitive rules (theorems.cc) ----

constexpr int N_THEOREMES = 3000;
constexpr int PREMIER_LIBRE = 501;

struct s_theoreme {
  signed char regle;
  signed char n_premisses;
  int16_t premisses[4];
  int16_t gauche;
  int16_t droite;
};

// The table, read-only outside theorems.cc: a slot is written by `poser`,
// the rules and `theorem_reset` alone, which keep the side index in step.
extern const s_theoreme (&theoremes)[N_THEOREMES];
extern const int &ptr_th;  // where the search for a free slot starts
extern const int &derth;   // the last slot made by t_axiom
extern int ax_1, ax_2;

bool dans_table(int t);  // 0 <= t < 3000
bool valide(int t);      // in the table and not empty
int gauche_de(int t);    // the sides of a theorem in the table, as built expressions
int droite_de(int t);
bool trivial(int t);
int premisse_invalide(int t);             // reports premiss t and waits for a key; -1
void poser(int t, const s_theoreme &th);  // writes a whole slot

void d_axiom(int t, int a, int b);
void d_sym(int t, int t1);
int d_trans(int t, int t1, int t2);
void d_ap(int t, int t1, int t2);
void d_I(int t, int t1);
void d_K(int t, int t1, int t2);
void d_S(int t, int t1, int t2, int t3);
void d_subst(int t, int t1, int t2, int t3);
void d_1(int t, int t1);
void d_N(int t, int t1, int t2);

int t_axiom(int a, int b);
int t_sym(int t1);
int t_trans1(int t1, int t2);
int t_ap1(int t1, int t2);
int t_I(int t1);
int t_K(int t1, int t2);
int t_S(int t1, int t2, int t3);
int t_subst(int t1, int t2, int t3);
int t_1(int t1);
int t_N(int t1, int t2);

int new_th();
int chercher(int x, int y);
int arite(char regle);
void dem(int t, char regle, int *premisses);
int print_theorem(int t);
void print_theorems();
void compteur();
void theorem_reset();

// ---- side index of the theorem table (theorem_index.cc) ----

// The filled slots by the classes of their two sides.  Kept by the writes
// of theorems.cc alone; the rest of the program searches with `chercher`.
void index_vider();
void index_ajouter(int t);        // slot t, just filled
void index_retirer(int t);        // slot t, filled, before it is overwritten
int index_premier(int x, int y);  // the lowest filled slot with sides equal to x and y; -1

// ---- command loop and start-up (loop.cc) ----

extern long flags;
constexpr unsigned long MASQUE_OPTIONS = 0xFFFF;  // the 16 bits of an option value
extern FILE *entree;
extern FILE *sortie;
extern FILE *clavier;  // the keyboard: standard input, or a replay's input

int eqp_main();
void map();
void init();  // every table as at start-up; the run's failure record is left as it is
void test1();
int saisir_theoreme();
void break_debug();
void alloc_theoremes();

// Failure messages: `echec` marks the run as having reported a failure,
// which the exit status tells at the end.
void echec();
bool run_en_echec();
// Prints a failure message on the standard output and marks the run.
void signaler(const char *format, ...) __attribute__((format(printf, 1, 2)));
void vsignaler(const char *format, va_list args) __attribute__((format(printf, 1, 0)));
// Prints a message that tells of no failed step (the map file that could
// not be written, a routine filled to its last instruction): the run is not
// marked.
void informer(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---- theorem stack and stack references (stack.cc) ----

constexpr int N_PILE = 128;

extern int pile[N_PILE];
extern int bas;
extern int haut;

void i_emp(int t);
int i_dep();
void i_rep();
void i_ech();
void i_des();
void i_mon();
int top(int n);
int ref_pile(int n);  // a stack reference resolved; -1 below the bottom, after its message

// ---- operands of the commands (operands.cc) ----

constexpr int NOM_MAX = 199;  // longest file name taken

// Numbers are read as "%d" reads them; one beyond the int range reads as
// INT_MAX or INT_MIN, outside every table.  Results: 1 read, 0 no digits
// (the character after the blanks is left unread), -1 end of input.
int lire_nombre(FILE *f, int *n);
// The same from a text: the position after the digits, nullptr if none.
const char *lire_entier(const char *p, int *n);
int lire_hexa(FILE *f, unsigned long *v);  // "%X", sign included, to an option value
int prochain(FILE *f);     // skips white space; the next character, left unread (or EOF)
bool lire_nom(char *nom);  // a word of `entree`, at most NOM_MAX characters
void fin_de_ligne();       // drops the rest of the line of `entree`
// A theorem number operand read from `entree`: a number <= 0 is a stack
// reference resolved at once (resolue), or a number like any other
// (aucune).  Stack references are resolved here only, never inside the
// engine.  False after a message when it is missing, below the bottom of
// the stack or outside the table.
enum class reference { aucune, resolue };
bool lire_theoreme(int *t, reference sorte);

// ---- files: save, load, end of a loaded file (files.cc) ----

void sauver(const char *nom);
void charger(const char *nom);
void retour_clavier();  // back to the standard input, the file closed
// A failed open: the message, marked as a failure, then the system's report
// of why with the prefix "fopen" (as perror writes it).
void signaler_fopen(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---- platform: console, signals, the files of a save (platform.cc) ----

void attendre_touche();  // waits until the keyboard (clavier) has a character ready
// Runs corps on a stack that holds the nesting bounds above (a thread of its
// own, the caller waiting for it), or on the caller's own stack in a
// WebAssembly build.  Where the whole stack is refused, a smaller one is
// taken and limite_imbrication shrinks with it.
void sur_grande_pile(void (*corps)());
// At start-up: a write past the file-size limit fails instead of killing,
// and a closed standard stream stays closed to every use.
void preparer_plateforme();
// The file a save onto NAME writes: nullptr (errno set) where a plain open of
// NAME for writing would fail.  fermer_sauvegarde flushes and closes it and
// puts the list in place: false when anything failed, the old file then whole.
// Between the two a broken pipe is a failed write, and an interruption
// removes the new file before it ends the program.
FILE *ouvrir_sauvegarde(const char *nom);
bool fermer_sauvegarde(FILE *f);

// ---- trace points and indentation (trace.cc) ----

extern int niveau;

void c_ligne();
void indent();
int trace(const char *file, int line, const char *label, int t);
#define TRACE(label, t) trace(__FILE__, __LINE__, (label), (t))

// ---- nesting bounds ----

// How deep the readers nest (levels of an expression or an equation as
// written) and how deep engine calls nest.  A native program runs its
// command loop on a stack made for these bounds (sur_grande_pile); a
// WebAssembly build lives on the stack its host gives it, far smaller.
#ifdef __EMSCRIPTEN__
constexpr int MAX_IMBRICATION = 4000;
#else
constexpr int MAX_IMBRICATION = 200000;
#endif
// The bound in force: MAX_IMBRICATION, or less in proportion where the system
// would not give the whole stack (a limit on the address space).
extern int limite_imbrication;

// ---- the engine's budget (budget.cc) ----

extern int abandon;  // set when the current command's work is given up

// The engine's guards.  An operation entered again inside itself with the
// same operands while nothing new was made (no node, no theorem) is in a
// cycle that never ends.  Engine calls nested deeper than MAX_PROFONDEUR
// would not fit the stack; work that ends nests far less (see
// docs/eqprover-decisions.md).  Past either the command's work is given up.
constexpr int MAX_PROFONDEUR = MAX_IMBRICATION;
constexpr int N_OPERANDES = 5;  // the most operands an engine operation takes
// False (and the command abandoned) when a guard stops the call; op names
// the operation, in the message of a cycle.
bool entrer(const char *op, const int (&args)[N_OPERANDES]);
void sortir();
void budget_reset();  // a new command: nothing in progress, nothing given up

// The guard of one engine call, made at the top of every engine operation
// with its name and operands: false when the call may not run (the
// command's work given up, a cycle, the nesting too deep), and the
// operation then gives -1; the call ends when the guard goes out of scope.
struct garde {
  garde(const char *op, int a, int b = 0, int c = 0, int d = 0, int e = 0)
      : ouverte(entrer(op, {a, b, c, d, e})) {}
  ~garde() {
    if (ouverte) sortir();
  }
  garde(const garde &) = delete;
  garde &operator=(const garde &) = delete;
  explicit operator bool() const { return ouverte; }
  const bool ouverte;
};

// One step of a rule on one line, as the rules are written: t = e, traced
// under the label "t"; a -1 (no theorem) gives -1 onward at once.
#define ETAPE(t, e)             \
  const int t = TRACE(#t, (e)); \
  if (t < 0) return -1
// The same step without a trace point.
#define ETAPE_MUETTE(t, e) \
  const int t = (e);       \
  if (t < 0) return -1

// ---- routines (routines.cc) ----

constexpr int N_ROUTINES = 32;
constexpr int N_INSTR = 56;
constexpr int LIGNE_MAX = 199;

struct s_instr {
  signed char op;
  signed char ar;
};

struct s_routine {
  char nom[8];
  s_instr instr[N_INSTR];
};

extern s_routine routines[N_ROUTINES];
extern int n_routines;

int num_routine(const char *nom);
void coder(s_instr *obj, const char *source);
void interp(int nr);
void i_apr(char r);
void c_routine();    // < name> text
void c_immediate();  // & text
void routine_reset();

// ---- derived rules (derived_rules.cc) ----

int t_trans(int t1, int t2);
int t_trans2(int t1, int t2);
int reduc(int x, int ax1, int ax2);
int t_transit(int t1, int t2);
int t_transym(int t1, int t2);
int t_ap(int t1, int t2);
int constr(int x);
int simplif(int t);

// ---- weak reduction (weak_reduction.cc) ----

int red(int x);
int red_lambda(int x);
int red0(int x, int flag_lambda);
int red1(int x, int fl);

// ---- abstraction and extensionality (abstraction.cc) ----

int abst(int v, int x);
int ext(int x, int t, int ext_I, int ext_K, int ext_S);

// ---- extensional reduction (extensional_reduction.cc) ----

int redu(int x, int ax1, int ax2);
int redu1(int x, int a1, int a2);

// ---- proof commands (proof_commands.cc) ----

// Runs proof command c; false when c is not one of them.
bool commande_preuve(int c, int *res);

// ---- the replay's hooks (replay.cc; the replay itself is in replay.h) ----

bool relecture_en_cours();
// Each write of a slot, and before it the slot that a copy by `>` reads.
void noter_theoreme(int t, const s_theoreme &th);
void noter_copie(int source);
// The expression table is full: true when a replay takes it as its end (it
// stops at the next command, formatting and recording nothing more).
bool relecture_deborde();
bool relecture_arretee();  // the replay has ended by an overflow

#endif  // EQPROVER_EQPROVER_H_
