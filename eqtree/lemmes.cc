// Proof trees with lemmas, as the LaTeX and SVG forms draw them: the
// sub-proofs cut out as lemmas, and the order they are drawn in.
#include "dessin.h"

namespace dessin {

namespace {

double largeur_etiquette(const mesure &m, int regle) {
  return 1 + m.etiquette * static_cast<double>(std::string_view(nom_regle(regle)).size());
}

}  // namespace

foret planter(contexte &c, int racine, const mesure &m) {
  foret f;
  graphe g = parcourir(c, {racine});
  std::map<int, int> usages;
  for (int t : g.ordre)
    if (developpe(g, t, c.opt))
      for (int q : c.premisses(t)) usages[q]++;
  auto partage = [&](int id) {
    return usages[id] > 1 && c.etat_de(id) == etat::plein && !c.premisses(id).empty() &&
           developpe(g, id, c.opt);
  };
  auto nouveau = [&](int id) {
    auto it = f.lemme.find(id);
    if (it != f.lemme.end()) return it->second;
    f.arbres.push_back({id, {}, 0});
    int k = static_cast<int>(f.arbres.size()) - 1;
    f.lemme[id] = k;
    return k;
  };
  auto regle_de = [&](int id) {
    return c.etat_de(id) == etat::plein ? c.r.ecritures[id].regle : 0;
  };
  nouveau(racine);
  double largeur_page = static_cast<double>(c.opt.largeur);
  for (size_t a = 0; a < f.arbres.size(); a++) {
    // The tree: every premiss expanded but lemmas, cut ones and leaves.
    std::vector<noeud_l> n{{f.arbres[a].racine, place::plein, {}}};
    std::vector<int> pile_t{0};
    while (!pile_t.empty()) {
      int i = pile_t.back();
      pile_t.pop_back();
      int id = n[i].id;
      if (n[i].p != place::plein) continue;
      if (!c.premisses(id).empty() && !developpe(g, id, c.opt)) {
        n[i].p = place::coupe;
        continue;
      }
      for (int q : c.premisses(id)) {
        place p = place::plein;
        if (f.lemme.count(q) || partage(q)) {
          nouveau(q);
          p = place::citation;
        }
        n[i].fils.push_back(static_cast<int>(n.size()));
        n.push_back({q, p, {}});
      }
      for (int j : n[i].fils) pile_t.push_back(j);
    }
    // Sizes from the leaves up (children have higher indexes); a node too
    // wide or too tall cites its largest premisses as lemmas until it fits.
    auto poser_taille = [&](noeud_l &x) {
      double conclusion = static_cast<double>(c.largeur_conclusion(x.id));
      x.deux_lignes =
          (conclusion > largeur_page || x.plie) && !x.court && c.etat_de(x.id) == etat::plein;
      if (x.deux_lignes) conclusion = static_cast<double>(c.largeur_deux_lignes(x.id));
      if (x.p == place::citation) {
        // "lemme 12: 543" when short
        x.largeur = x.corps =
            x.court ? 11 + static_cast<double>(c.nom(x.id).size()) : std::max(conclusion, 10.0);
        x.hauteur = 1;
        return;
      }
      if (c.etat_de(x.id) != etat::plein) {
        x.largeur = x.corps = conclusion;
        x.hauteur = 1;
        return;
      }
      // The labels of the premisses stand between them; that of the last
      // stands out at the right, where this rule's label goes too.
      double rang = 0, sans = 0;
      long haut = x.p == place::coupe ? 1 : 0;
      for (size_t j = 0; j < x.fils.size(); j++) {
        const noeud_l &y = n[x.fils[j]];
        sans = rang + y.corps;
        rang += y.largeur + (j + 1 < x.fils.size() ? m.ecart : 0);
        haut = std::max(haut, y.hauteur);
      }
      x.corps = std::max(sans, conclusion);
      x.largeur = std::max(rang, x.corps + largeur_etiquette(m, regle_de(x.id)));
      x.hauteur = haut + 1;
    };
    for (size_t i = n.size(); i-- > 0;) {
      noeud_l &x = n[i];
      poser_taille(x);
      while (x.p == place::plein && (x.largeur > largeur_page || x.hauteur > LIGNES_PAGE)) {
        bool large = x.largeur > largeur_page;
        int choisi = -1;
        for (int j : x.fils) {
          const noeud_l &y = n[j];
          if (y.p != place::plein || y.fils.empty()) continue;
          if (choisi < 0 || (large ? y.largeur > n[choisi].largeur : y.hauteur > n[choisi].hauteur))
            choisi = j;
        }
        if (choisi < 0 && large) {
          // Premisses that are lemmas already are cited by number only,
          // the widest first.
          for (int j : x.fils) {
            const noeud_l &y = n[j];
            if (y.p != place::citation || y.court) continue;
            if (choisi < 0 || y.largeur > n[choisi].largeur) choisi = j;
          }
          if (choisi >= 0) {
            n[choisi].court = true;
          } else {
            // Then the widest equation of a premiss, or its own, goes on
            // two lines.
            for (int j : x.fils) {
              const noeud_l &y = n[j];
              if (y.deux_lignes || y.court || c.etat_de(y.id) != etat::plein) continue;
              if (choisi < 0 || y.largeur > n[choisi].largeur) choisi = j;
            }
            if (choisi < 0 && (x.plie || c.etat_de(x.id) != etat::plein))
              break;  // a single inference wider than the page
            if (choisi < 0) {
              x.plie = true;
              poser_taille(x);
              continue;
            }
            n[choisi].plie = true;
          }
          poser_taille(n[choisi]);
          poser_taille(x);
          continue;
        }
        if (choisi < 0) break;
        nouveau(n[choisi].id);
        n[choisi].p = place::citation;
        n[choisi].fils.clear();
        poser_taille(n[choisi]);
        poser_taille(x);
      }
    }
    f.arbres[a].n = std::move(n);
  }
  // The order drawn: each lemma after the lemmas it cites, in reading order.
  std::vector<char> vu(f.arbres.size(), 0);
  std::vector<std::pair<int, bool>> pile_t{{0, false}};
  vu[0] = 1;
  while (!pile_t.empty()) {
    auto [a, fin] = pile_t.back();
    pile_t.pop_back();
    if (fin) {
      f.ordre.push_back(a);
      continue;
    }
    pile_t.push_back({a, true});
    std::vector<int> cites;
    std::vector<int> pile_n{0};
    const std::vector<noeud_l> &n = f.arbres[a].n;
    while (!pile_n.empty()) {  // the citations in reading order
      int i = pile_n.back();
      pile_n.pop_back();
      if (n[i].p == place::citation && i != 0) {
        cites.push_back(f.lemme[n[i].id]);
        continue;
      }
      for (size_t j = n[i].fils.size(); j-- > 0;) pile_n.push_back(n[i].fils[j]);
    }
    for (size_t j = cites.size(); j-- > 0;)
      if (!vu[cites[j]]) {
        vu[cites[j]] = 1;
        pile_t.push_back({cites[j], false});
      }
  }
  int numero = 0;
  for (int a : f.ordre)
    if (a != 0) f.arbres[a].numero = ++numero;
  return f;
}

}  // namespace dessin
