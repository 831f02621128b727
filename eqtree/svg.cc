// SVG: the proof tree itself, premisses above a line, conclusion below.
#include "dessin.h"

namespace dessin {

namespace {

// Measures in pixels: a character of the 14px monospace font, and of the
// 11px labels.
constexpr double CAR = 8.4;
constexpr double CAR_ETIQUETTE = 6.6;
constexpr double LIGNE_TEXTE = 18;  // height of a line of text
constexpr double FILET = 8;         // height of the band that holds the line
constexpr double ECART = 2 * CAR;   // between premisses

// Offsets here count from the box's own left edge. The box can be wider than its conclusion, so a
// parent spans its line over c0 to c1 of its outer premisses, not over their full boxes. x stays
// empty for a node drawn without premisses.
struct boite {
  double l = 0, h = 0;    // width and height
  double c0 = 0, c1 = 0;  // the conclusion's extent, from the left
  std::vector<double> x;  // the left of each premiss's box
};

// One decimal is kept, so 12.34 gives "12.3".
std::string nombre_svg(double v) {
  char b[32];
  snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// Lays out and draws one tree. mesurer fills b, one box per node of a.n at the same index, and
// must run before dessiner, which reads those boxes. The context, forest and tree are held by
// reference and must outlive this object.
struct svg_arbre {
  contexte &c;
  const foret &f;
  const arbre_l &a;
  std::vector<boite> b;

  std::string etiquette(int i) const {
    const noeud_l &n = a.n[i];
    // Node 0 is the tree's own root, so it gets its rule name even if its place is a citation. A
    // short citation draws no conclusion, so the theorem's name goes into the label.
    if (n.p == place::citation && i != 0)
      return "lemme " + std::to_string(f.arbres[f.lemme.at(n.id)].numero) +
             (n.court ? ": " + c.nom(n.id) : "");
    if (c.etat_de(n.id) != etat::plein) return "";
    return nom_regle(c.r.ecritures[n.id].regle);
  }

  // Sizes from the leaves up: children have higher indexes than parents.
  void mesurer() {
    b.assign(a.n.size(), {});
    for (size_t i = a.n.size(); i-- > 0;) {
      const noeud_l &n = a.n[i];
      boite &x = b[i];
      double conc = CAR * static_cast<double>(n.deux_lignes ? c.largeur_deux_lignes(n.id)
                                                            : c.largeur_conclusion(n.id));
      double texte = LIGNE_TEXTE * (n.deux_lignes ? 2 : 1);
      bool cite = n.p == place::citation && i != 0;
      if (cite && n.court) conc = 0;  // the label alone
      // These nodes are leaves of the picture: the box is as wide as the larger of conclusion and
      // label, with the conclusion centred in it, and no premiss positions are stored.
      if (cite || c.etat_de(n.id) != etat::plein) {
        double e =
            cite ? CAR_ETIQUETTE * static_cast<double>(etiquette(static_cast<int>(i)).size()) : 0;
        x.l = std::max(conc, e);
        x.h = cite && n.court ? LIGNE_TEXTE : texte + (cite ? LIGNE_TEXTE : 0);
        x.c0 = (x.l - conc) / 2;
        x.c1 = x.c0 + conc;
        continue;
      }
      // A cut node reserves one text line above its rule for the ellipsis mark.
      double rang = 0, haut = n.p == place::coupe ? LIGNE_TEXTE : 0;
      for (size_t j = 0; j < n.fils.size(); j++) {
        if (j) rang += ECART;
        x.x.push_back(rang);
        rang += b[n.fils[j]].l;
        haut = std::max(haut, b[n.fils[j]].h);
      }
      double a0 = 0, a1 = rang;  // the premisses' conclusions
      if (!n.fils.empty()) {
        a0 = x.x.front() + b[n.fils.front()].c0;
        a1 = x.x.back() + b[n.fils.back()].c1;
      } else {
        a0 = a1 = 0;
      }
      // The conclusion is centred under the span of the premisses' conclusions, so k0 can fall
      // left of zero; the shift by gauche below brings the leftmost point back to 0. With no
      // premisses, a conclusion of 10 characters (84 wide) and a label of 5 (33 wide), k0 is -42
      // and droite 81, giving c0 = 0, c1 = 84, l = 123 and h = 8 + 18 = 26.
      double milieu = (a0 + a1) / 2;
      double k0 = milieu - conc / 2, k1 = milieu + conc / 2;
      // The 6 is the gap between the line's end and the rule name; dessiner places the name with
      // the same gap.
      double droite = std::max(a1, k1) + 6 +
                      CAR_ETIQUETTE * static_cast<double>(etiquette(static_cast<int>(i)).size());
      double gauche = std::min({0.0, k0, a0});
      for (double &v : x.x) v -= gauche;
      x.c0 = k0 - gauche;
      x.c1 = k1 - gauche;
      x.l = std::max(rang, droite) - gauche;
      x.h = haut + FILET + texte;
    }
  }

  // The conclusion of a theorem at (x, y), whole, or on two lines: "n: l"
  // (partie 1) over "= r" (partie 2).
  void texte_svg(double x, double y, const std::string &classe, int id, int partie) {
    // The style sheet anchors text in the middle, so x is the centre of the conclusion and y its
    // baseline.
    c.ecrire("<text x=\"" + nombre_svg(x) + "\" y=\"" + nombre_svg(y) + "\"" + classe + ">");
    plume p(c);
    etat e = c.etat_de(id);
    if (partie != 2) p.texte(c.nom(id) + ": ");
    if (e != etat::plein) {
      p.texte(contexte::absence(e));
    } else if (partie == 0) {
      p.equation(id);
      if (c.echouee(id)) p.texte(NOTE_ECHEC);
    } else {
      const ecriture &q = c.r.ecritures[id];
      int cote = partie == 1 ? q.gauche : q.droite;
      if (partie == 2) p.texte("= ");
      // If c.reste refuses the size, this side is left out, and the element is still closed below.
      if (c.reste(2 * c.taille(cote) + 64)) p.expr(cote);
      if (partie == 2 && c.echouee(id)) p.texte(NOTE_ECHEC);
    }
    c.ecrire("</text>\n");
  }

  // Draws node i with its box's top left corner at (x, y); the premisses
  // stand on the same line, their conclusions level.
  void dessiner(double x0, double y0) {
    struct tache {
      int i;
      double x, y;
    };
    // An explicit stack replaces recursion, so a deep derivation does not use up the call stack.
    std::vector<tache> pile_t{{0, x0, y0}};
    while (!pile_t.empty() && !c.trop_grand) {
      tache k = pile_t.back();
      pile_t.pop_back();
      const noeud_l &n = a.n[k.i];
      const boite &x = b[k.i];
      bool cite = n.p == place::citation && k.i != 0;
      etat e = c.etat_de(n.id);
      std::string classe = e != etat::plein || c.echouee(n.id) ? " class=\"faute\"" : "";
      double base = k.y + x.h - 5;  // the conclusion's (last) baseline
      double milieu = k.x + (x.c0 + x.c1) / 2;
      double texte = LIGNE_TEXTE * (n.deux_lignes ? 2 : 1);
      if (cite) {
        c.ecrire("<text x=\"" + nombre_svg(k.x + x.l / 2) + "\" y=\"" +
                 nombre_svg(k.y + LIGNE_TEXTE - 5) + "\" class=\"etiquette\">" + etiquette(k.i) +
                 "</text>\n");
        if (n.court) continue;
      }
      if (n.deux_lignes && e == etat::plein) {
        texte_svg(milieu, base - LIGNE_TEXTE, classe, n.id, 1);
        texte_svg(milieu, base, classe, n.id, 2);
      } else {
        texte_svg(milieu, base, classe, n.id, 0);
      }
      if (cite || e != etat::plein) continue;
      // The line runs through the middle of the FILET band, just above the conclusion's text.
      double ligne = k.y + x.h - texte - FILET / 2;
      double a0 = k.x + x.c0, a1 = k.x + x.c1;
      double haut = 0;
      for (size_t j = 0; j < n.fils.size(); j++) {
        const boite &y = b[n.fils[j]];
        haut = std::max(haut, y.h);
      }
      // The line covers the wider of the conclusion and the premisses' conclusions, the same
      // extent that mesurer allowed for.
      if (!n.fils.empty()) {
        a0 = std::min(a0, k.x + x.x.front() + b[n.fils.front()].c0);
        a1 = std::max(a1, k.x + x.x.back() + b[n.fils.back()].c1);
      }
      if (n.p == place::coupe)
        c.ecrire("<text x=\"" + nombre_svg(milieu) + "\" y=\"" + nombre_svg(ligne - 6) +
                 "\">\u22ee</text>\n");
      c.ecrire("<line x1=\"" + nombre_svg(a0) + "\" y1=\"" + nombre_svg(ligne) + "\" x2=\"" +
               nombre_svg(a1) + "\" y2=\"" + nombre_svg(ligne) + "\"/>\n");
      c.ecrire("<text x=\"" + nombre_svg(a1 + 6) + "\" y=\"" + nombre_svg(ligne + 4) +
               "\" class=\"regle\">" + etiquette(k.i) + "</text>\n");
      // Premisses are aligned by their bottoms. With premisses 26 and 52 high and a one-line
      // conclusion, x.h is 78: from k.y, sommet is 0, the boxes start at 26 and 0 and both end at
      // 52, the line is at 56 and the baseline at 73.
      double sommet = k.y + x.h - texte - FILET - haut;
      // Pushed in reverse, so the first premiss is popped and drawn first.
      for (size_t j = n.fils.size(); j-- > 0;) {
        const boite &y = b[n.fils[j]];
        pile_t.push_back({n.fils[j], k.x + x.x[j], sommet + haut - y.h});
      }
    }
  }
};

}  // namespace

void svg(contexte &c, const std::vector<int> &racines) {
  // Every tree is measured first: the picture's size is in its header.
  std::vector<foret> forets;
  // planter gets the gap and the label's character width in units of a text character: 2 and about
  // 0.79.
  for (int r : racines) forets.push_back(planter(c, r, {ECART / CAR, CAR_ETIQUETTE / CAR}));
  struct place_arbre {
    size_t foret;
    int arbre;
    double y;  // top of its heading
  };
  // Each entry refers into forets, which must therefore be complete by now and not grow
  // afterwards.
  std::vector<svg_arbre> dessins;
  std::vector<place_arbre> places;
  double y = 10, largeur = 200;
  for (size_t i = 0; i < forets.size(); i++) {
    for (int a : forets[i].ordre) {
      dessins.push_back({c, forets[i], forets[i].arbres[a], {}});
      dessins.back().mesurer();
      places.push_back({i, a, y});
      // The 20 is a margin of 10 on each side. A single box of 123 by 26 gives a picture 200 wide,
      // the minimum, and 10 + 18 + 26 + 20 = 74 high.
      largeur = std::max(largeur, dessins.back().b[0].l + 20);
      y += LIGNE_TEXTE + dessins.back().b[0].h + 20;
    }
  }
  c.ecrire(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      nombre_svg(largeur) + "\" height=\"" + nombre_svg(y) + "\" viewBox=\"0 0 " +
      nombre_svg(largeur) + " " + nombre_svg(y) + "\">\n");
  c.ecrire(
      "<style>text { font-family: monospace; font-size: 14px; text-anchor: middle; fill: black }\n"
      "text.regle { font-size: 11px; text-anchor: start }\n"
      "text.etiquette, text.titre { font-size: 11px; font-style: italic }\n"
      "text.titre { text-anchor: start }\n"
      "text.faute { fill: #c00000 }\n"
      "line { stroke: black; stroke-width: 1 }</style>\n");
  for (size_t k = 0; k < dessins.size() && !c.trop_grand; k++) {
    svg_arbre &d = dessins[k];
    // A tree numbered 0 is headed as a theorem, the others as lemmas.
    std::string titre =
        d.a.numero ? "Lemme " + std::to_string(d.a.numero) + " (theoreme " + c.nom(d.a.racine) + ")"
                   : "Theoreme " + c.nom(d.a.racine);
    c.ecrire("<text x=\"10\" y=\"" + nombre_svg(places[k].y + 12) + "\" class=\"titre\">" + titre +
             "</text>\n");
    d.dessiner(10, places[k].y + LIGNE_TEXTE);
  }
  c.ecrire("</svg>\n");
}

}  // namespace dessin
