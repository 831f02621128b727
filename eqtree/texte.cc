// The text tree and the table of steps.
#include <set>

#include "dessin.h"

namespace dessin {

namespace {

// "576: t 569 575 -> -fx = -gx", the one-line form of a theorem.
void ligne(contexte &c, int id) {
  c.ecrire(c.nom(id) + ": ");
  etat e = c.etat_de(id);
  if (e != etat::plein) {
    c.ecrire(contexte::absence(e));
    return;
  }
  std::string tete = c.lettre(id);
  for (int p : c.premisses(id)) tete += ' ' + c.nom(p);
  c.ecrire(tete + " -> ");
  plume(c).equation(id);
  if (c.echouee(id)) c.ecrire(NOTE_ECHEC);
}

// ---- the tree of one derivation, as the text and LaTeX forms draw it ----

// A node is drawn in full (its premisses below it, or none), cut by the
// depth limit (drawn without its premisses), or named only, when the same
// theorem was drawn in full before.
enum class sorte { plein, coupe, voir };

struct noeud_arbre {
  int id;
  sorte s;
  std::vector<int> fils;  // indexes in the tree
};

// Pre-order: the first occurrence of a theorem in reading order is the one
// drawn in full.  Slots outside the table are never named by "voir".
std::vector<noeud_arbre> construire(contexte &c, int racine) {
  std::vector<noeud_arbre> arbre;
  std::set<int> dessine;
  struct tache {
    int i;
    long profondeur;
  };
  arbre.push_back({racine, sorte::plein, {}});
  std::vector<tache> pile_t{{0, 0}};
  while (!pile_t.empty()) {
    tache k = pile_t.back();
    pile_t.pop_back();
    int id = arbre[k.i].id;
    bool nomme = c.etat_de(id) != etat::hors_table;
    if (nomme && dessine.count(id)) {
      arbre[k.i].s = sorte::voir;
      continue;
    }
    std::vector<int> p = c.premisses(id);
    if (!p.empty() && !sous_limite(k.profondeur, c.opt)) {
      arbre[k.i].s = sorte::coupe;
      continue;
    }
    if (nomme) dessine.insert(id);
    for (int q : p) {
      arbre[k.i].fils.push_back(static_cast<int>(arbre.size()));
      arbre.push_back({q, sorte::plein, {}});
    }
    const std::vector<int> &f = arbre[k.i].fils;
    for (size_t j = f.size(); j-- > 0;) pile_t.push_back({f[j], k.profondeur + 1});
  }
  return arbre;
}

}  // namespace

void texte(contexte &c, int racine) {
  std::vector<noeud_arbre> arbre = construire(c, racine);
  const char *branche = c.opt.ascii ? "|-- " : "\u251c\u2500\u2500 ";
  const char *dernier = c.opt.ascii ? "`-- " : "\u2514\u2500\u2500 ";
  const char *suite = c.opt.ascii ? "|   " : "\u2502   ";
  const char *blanc = "    ";
  // The indentation of a line is its parent's followed by one piece: it is
  // kept as a chain of pieces, each line's written out when it is drawn.
  struct retrait {
    int parent;
    const char *piece;
  };
  std::vector<retrait> retraits;
  auto ecrire_retrait = [&](int r) {
    std::vector<const char *> pieces;
    for (; r >= 0; r = retraits[r].parent) pieces.push_back(retraits[r].piece);
    for (size_t j = pieces.size(); j-- > 0;) c.ecrire(pieces[j]);
  };
  struct tache {
    int i;
    int tete;     // the indentation before the line, -1 for none
    int retrait;  // the indentation before the lines of its premisses
  };
  std::vector<tache> pile_t{{0, -1, -1}};
  while (!pile_t.empty() && !c.trop_grand) {
    tache k = pile_t.back();
    pile_t.pop_back();
    const noeud_arbre &n = arbre[k.i];
    ecrire_retrait(k.tete);
    if (n.s == sorte::voir)
      c.ecrire("voir " + c.nom(n.id));
    else
      ligne(c, n.id);
    c.ecrire("\n");
    for (size_t j = n.fils.size(); j-- > 0;) {
      bool fin = j + 1 == n.fils.size();
      retraits.push_back({k.retrait, fin ? dernier : branche});
      int tete = static_cast<int>(retraits.size()) - 1;
      retraits.push_back({k.retrait, fin ? blanc : suite});
      pile_t.push_back({n.fils[j], tete, tete + 1});
    }
  }
}

namespace {

std::string colonne(const std::string &s, size_t largeur, bool droite) {
  std::string blancs(s.size() < largeur ? largeur - s.size() : 0, ' ');
  return droite ? blancs + s : s + blancs;
}

}  // namespace

void etapes(contexte &c, int racine) {
  graphe g = parcourir(c, {racine});
  // Post-order of the same walk: every premiss gets its step before the
  // theorem that uses it.
  std::vector<int> rang;
  std::map<int, int> numero;
  std::set<int> vu;
  std::vector<std::pair<int, bool>> pile_t{{racine, false}};
  while (!pile_t.empty()) {
    auto [t, apres] = pile_t.back();
    pile_t.pop_back();
    if (apres) {
      rang.push_back(t);
      numero[t] = static_cast<int>(rang.size());
      continue;
    }
    if (!vu.insert(t).second) continue;
    pile_t.push_back({t, true});
    if (!developpe(g, t, c.opt)) continue;
    std::vector<int> p = c.premisses(t);
    for (size_t j = p.size(); j-- > 0;) pile_t.push_back({p[j], false});
  }
  struct rangee {
    std::string etape, theoreme, premisses, regle;
    int id;  // -2 for the heading
  };
  std::vector<rangee> table{{"etape", "theoreme", "premisses", "regle", -2}};
  for (int t : rang) {
    rangee r{std::to_string(numero[t]), c.nom(t), "", "", t};
    if (c.etat_de(t) == etat::plein) {
      std::vector<int> p = c.premisses(t);
      if (!p.empty() && !developpe(g, t, c.opt)) {
        r.premisses = "...";
      } else {
        for (size_t j = 0; j < p.size(); j++) {
          if (j) r.premisses += ' ';
          r.premisses += std::to_string(numero[p[j]]);
        }
      }
      r.regle = c.lettre(t);
    }
    table.push_back(r);
  }
  size_t l[4] = {0, 0, 0, 0};
  for (const rangee &r : table) {
    l[0] = std::max(l[0], r.etape.size());
    l[1] = std::max(l[1], r.theoreme.size());
    l[2] = std::max(l[2], r.premisses.size());
    l[3] = std::max(l[3], r.regle.size());
  }
  for (size_t i = 0; i < table.size() && !c.trop_grand; i++) {
    const rangee &r = table[i];
    bool tete = i == 0;
    std::string s = colonne(r.etape, l[0], !tete) + "  " + colonne(r.theoreme, l[1], !tete) + "  " +
                    colonne(r.premisses, l[2], false) + "  " + colonne(r.regle, l[3], false) + "  ";
    if (tete) {
      c.ecrire(s + "equation\n");
      continue;
    }
    etat e = c.etat_de(r.id);
    if (e != etat::plein) {
      c.ecrire(s + contexte::absence(e) + "\n");
      continue;
    }
    c.ecrire(s);
    plume(c).equation(r.id);
    if (c.echouee(r.id)) c.ecrire(NOTE_ECHEC);
    c.ecrire("\n");
  }
  // The legend: each rule letter of the table with its name, in the order
  // the table first uses it.
  std::string legende;
  std::set<int> vues;
  for (int t : rang) {
    if (c.etat_de(t) != etat::plein || !vues.insert(c.r.ecritures[t].regle).second) continue;
    legende +=
        (legende.empty() ? "" : ", ") + c.lettre(t) + ": " + nom_regle(c.r.ecritures[t].regle);
  }
  if (!legende.empty()) c.ecrire(legende + "\n");
}

}  // namespace dessin
