// Proof pictures: the derivation of theorems that a replay of the prover
// made, drawn as a tree in text, as a table of steps, as a Graphviz graph or
// as a LaTeX proof tree.
#ifndef EQTREE_EQTREE_H_
#define EQTREE_EQTREE_H_

#include <string>
#include <vector>

#include "replay.h"

enum class format_arbre { texte, etapes, dot, latex };
enum class notation { standard, prefixe };

struct options_arbre {
  format_arbre format = format_arbre::texte;
  notation forme = notation::prefixe;
  bool ascii = false;    // the text tree in ASCII instead of box drawing
  long profondeur = -1;  // premisses are expanded down to this depth; -1: no limit
};

// The most bytes that one drawing may hold, every byte of it counted.
constexpr unsigned long long LIMITE = 1ull << 28;

// The derivations of the theorems in slots `racines` after the replay `r`,
// in the chosen format, built whole in `out`.  False (and `out` empty) when
// the drawing would take more than LIMITE bytes.
bool dessiner(const relecture &r, const std::vector<int> &racines, const options_arbre &opt,
              std::string &out);

#endif  // EQTREE_EQTREE_H_
