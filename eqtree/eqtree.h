// Proof pictures: the derivation of theorems of the prover's table, drawn as
// a tree in text, as a table of steps, as a Graphviz graph or as a LaTeX
// proof tree.
#ifndef EQTREE_EQTREE_H_
#define EQTREE_EQTREE_H_

#include <string>
#include <vector>

enum class format_arbre { texte, etapes, dot, latex };

struct options_arbre {
  format_arbre format = format_arbre::texte;
  bool ascii = false;    // the text tree in ASCII instead of box drawing
  long profondeur = -1;  // premisses are expanded down to this depth; -1: no limit
};

// The most bytes of equations that one drawing may hold.
constexpr unsigned long long LIMITE = 1ull << 28;

// The derivations of the theorems `racines`, read from the prover's table
// as it stands, in the chosen format, built whole in `out`.  False (and
// `out` empty) when the equations to print would take more than LIMITE
// bytes.
bool dessiner(const std::vector<int> &racines, const options_arbre &opt, std::string &out);

// ---- replay and output (platform.cc) ----

// Replays the command file `nom` in a fresh prover, its standard output,
// standard error and `sortie` silenced and an empty standard input behind
// the file.  An overflow of the expression table during the replay ends the
// program with a message and status 1.  False, with `erreur` set, when the
// file cannot be read.
bool rejouer(const char *nom, std::string &erreur);

// The prefix form of an expression, as the prover prints it.
std::string forme_prefixe(int x);

#endif  // EQTREE_EQTREE_H_
