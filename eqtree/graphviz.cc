// Graphviz: one digraph for all the theorems asked, the conclusion at the
// bottom.
#include <set>

#include "dessin.h"

namespace dessin {

namespace {

// Reflexivity axioms of atoms, and congruences built only from them: with
// --hide-reflexivity, left out of the graph with the edges from them.
std::vector<char> reflexifs(contexte &c) {
  std::vector<char> cache(c.r.ecritures.size(), 0);
  if (!c.opt.sans_reflexivite) return cache;
  for (size_t i = 0; i < cache.size(); i++) {  // premisses are older writes
    const ecriture &e = c.r.ecritures[i];
    if (e.regle == 'A') {
      cache[i] = e.gauche == e.droite && e.gauche < 0;
    } else if (e.regle == 'a') {
      bool tous = true;
      for (int p : c.premisses(static_cast<int>(i))) tous = tous && p >= 0 && cache[p];
      cache[i] = tous;
    }
  }
  return cache;
}

// An id as dot reads it: a number, or a quoted name with its marks.
std::string id_dot(const contexte &c, int id) {
  std::string n = c.nom(id);
  return n.find('\'') == std::string::npos ? n : "\"" + n + "\"";
}

}  // namespace

void dot(contexte &c, const std::vector<int> &racines) {
  graphe g = parcourir(c, racines);
  std::vector<char> cache = reflexifs(c);
  std::set<int> asked(racines.begin(), racines.end());
  auto cache_de = [&](int id) { return id >= 0 && cache[id] && !asked.count(id); };
  // The premisses above, the conclusion at the bottom: edges go from each
  // premiss to the theorem it serves, labelled with its place.
  c.ecrire(
      "digraph preuve {\n"
      "  graph [ordering=in];\n"
      "  node [shape=box, fontname=\"Courier\"];\n");
  for (int t : g.ordre) {
    if (c.trop_grand) break;
    if (cache_de(t)) continue;
    std::string id = id_dot(c, t);
    std::string style;
    std::vector<int> p = c.premisses(t);
    etat e = c.etat_de(t);
    c.ecrire("  " + id + " [label=\"");
    plume pl(c);
    pl.debut = c.out.size() - 1;
    if (e != etat::plein) {
      c.ecrire(c.nom(t) + ": " + contexte::absence(e));
      style = ", style=dotted, color=red, fontcolor=red";
    } else {
      c.ecrire(c.nom(t) + ": " + nom_regle(c.r.ecritures[t].regle) + "\\n");
      pl.equation(t);
      if (c.echouee(t))
        style = ", color=red, fontcolor=red";
      else if (p.empty())
        style = ", style=rounded";
      else if (!developpe(g, t, c.opt))
        style = ", style=dashed";
    }
    c.ecrire("\"" + style + "];\n");
    if (!developpe(g, t, c.opt)) continue;
    for (size_t j = 0; j < p.size(); j++) {
      if (cache_de(p[j])) continue;
      c.ecrire("  " + id_dot(c, p[j]) + " -> " + id);
      if (p.size() > 1) c.ecrire(" [label=\"" + std::to_string(j + 1) + "\"]");
      c.ecrire(";\n");
    }
  }
  c.ecrire("}\n");
}

}  // namespace dessin
