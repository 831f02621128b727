// Proof pictures: the derivation of theorems that a replay of the prover
// made, drawn as a tree in text, as a table of steps, as a Graphviz graph,
// as a LaTeX proof tree or as an SVG picture of the proof tree.
#ifndef EQTREE_EQTREE_H_
#define EQTREE_EQTREE_H_

#include <string>
#include <vector>

#include "replay.h"

enum class format_arbre { texte, etapes, dot, latex, svg };
enum class notation { standard, prefixe };

struct options_arbre {
  format_arbre format = format_arbre::texte;
  notation forme = notation::standard;
  bool ascii = false;             // the text tree (and its lambda) in ASCII
  long profondeur = -1;           // premisses are expanded down to this depth; -1: no limit
  bool sans_reflexivite = false;  // dot: no reflexivity axioms of atoms, nor congruences of them
  bool autonome = false;          // LaTeX: a whole document
  long largeur = 90;  // LaTeX and SVG: the page's width in characters of the equations' font
};

// The most bytes that one drawing may hold, every byte of it counted.
constexpr unsigned long long LIMITE = 1ull << 28;

// The derivations of the theorems in slots `racines` after the replay `r`,
// in the chosen format, built whole in `out`.  False (and `out` empty) when
// the drawing would take more than LIMITE bytes.
bool dessiner(const relecture &r, const std::vector<int> &racines, const options_arbre &opt,
              std::string &out);

// What makes the derivations of `racines` no proof, one line each: a root
// that is empty, a failed step, an empty slot or a number outside the table
// among the premisses; none when all hold.
std::vector<std::string> defauts(const relecture &r, const std::vector<int> &racines,
                                 const options_arbre &opt);

#endif  // EQTREE_EQTREE_H_
