// The drawings of a derivation, made from the record of a replay: the
// entry that chooses the format, and the faults of a derivation.  Every walk
// over the premisses uses an explicit stack: a chain of theorems can be as
// long as the table.
#include <algorithm>
#include <set>

#include "dessin.h"

using dessin::contexte;
using dessin::echappement;
using dessin::etat;

// Each root gives either one message, when it holds no theorem, or up to three, one for each kind
// of fault found among the theorems it rests on. An empty result means no fault was found.
std::vector<std::string> defauts(const relecture &r, const std::vector<int> &racines,
                                 const options_arbre &opt) {
  contexte c(r, opt, echappement::aucun);
  std::vector<std::string> out;
  for (int s : racines) {
    int racine = c.id_slot(s);
    if (c.etat_de(racine) != etat::plein) {
      out.push_back("theorem " + std::to_string(s) + " is empty after the replay");
      continue;
    }
    std::string echecs, vides, hors;
    std::set<int> vu{racine};
    std::vector<int> pile_t{racine};
    std::vector<int> tous;
    while (!pile_t.empty()) {
      int t = pile_t.back();
      pile_t.pop_back();
      tous.push_back(t);
      // Marking a theorem when it is pushed puts it on the stack once, however many theorems share
      // it as a premiss.
      for (int p : c.premisses(t))
        if (vu.insert(p).second) pile_t.push_back(p);
    }
    // Sorted by slot, then by id: an earlier write of a slot has the smaller id and more primes,
    // so 5' comes before 5.
    std::sort(tous.begin(), tous.end(),
              [&](int a, int b) { return c.slot(a) != c.slot(b) ? c.slot(a) < c.slot(b) : a < b; });
    auto ajouter = [&](std::string &l, int t) { l += (l.empty() ? "" : ", ") + c.nom(t); };
    for (int t : tous) {
      if (c.echouee(t)) ajouter(echecs, t);
      if (c.etat_de(t) == etat::vide) ajouter(vides, t);
      if (c.etat_de(t) == etat::hors_table) ajouter(hors, t);
    }
    std::string tete = "the derivation of " + std::to_string(s) + " holds ";
    // A full message reads "the derivation of 12 holds a failed transitivity: 5', 9".
    if (!echecs.empty()) out.push_back(tete + "a failed transitivity: " + echecs);
    if (!vides.empty()) out.push_back(tete + "an empty slot as a premiss: " + vides);
    if (!hors.empty()) out.push_back(tete + "a premiss outside the table: " + hors);
  }
  return out;
}

// Returns false with out empty when the drawing passes the size limit.
bool dessiner(const relecture &r, const std::vector<int> &racines, const options_arbre &opt,
              std::string &out) {
  echappement e = opt.format == format_arbre::dot     ? echappement::dot
                  : opt.format == format_arbre::latex ? echappement::latex
                  : opt.format == format_arbre::svg   ? echappement::svg
                                                      : echappement::aucun;
  contexte c(r, opt, e);
  std::vector<int> ids;
  // id_slot gives a repeated empty slot the same id each time.
  for (int s : racines) ids.push_back(c.id_slot(s));
  // dot and svg put all the roots into one drawing; the other formats draw them one after another.
  if (opt.format == format_arbre::dot) {
    dessin::dot(c, ids);
  } else if (opt.format == format_arbre::svg) {
    dessin::svg(c, ids);
  } else {
    if (opt.format == format_arbre::latex && opt.autonome) dessin::document_latex(c, true);
    for (size_t i = 0; i < ids.size(); i++) {
      if (i) c.ecrire("\n");
      switch (opt.format) {
        case format_arbre::texte: dessin::texte(c, ids[i]); break;
        case format_arbre::etapes: dessin::etapes(c, ids[i]); break;
        case format_arbre::latex: dessin::latex(c, ids[i]); break;
        // These two were handled above and are listed so that the switch names every format.
        case format_arbre::dot:
        case format_arbre::svg: break;
      }
    }
    if (opt.format == format_arbre::latex && opt.autonome) dessin::document_latex(c, false);
  }
  // Cleared before the test, so a partial drawing never reaches the caller. Once trop_grand is set
  // it stays set and later writes add nothing, which is why one check at the end is enough.
  out.clear();
  if (!c.trop_grand) out.swap(c.out);
  return !c.trop_grand;
}
