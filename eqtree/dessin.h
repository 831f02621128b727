// The drawing's state shared by eqtree's formats: the context of one
// drawing with its size accounting, the pen that writes escaped text and
// the two notations, the walks over a derivation and the lemmas of proof
// trees.  Internal to eqtree: arbre.cc is the entry, one unit per format.
#ifndef EQTREE_DESSIN_H_
#define EQTREE_DESSIN_H_

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "eqtree.h"

namespace dessin {

enum class etat { plein, vide, hors_table };

// How the text of an equation is escaped, by format.
enum class echappement { aucun, dot, latex, svg };

// Graphviz refuses a quoted string longer than 16384 bytes, and an equation
// can be far longer: its text is cut into strings of about LIGNE_DOT bytes,
// one a line, which dot joins again ("a" + "b" is "ab").  TeX reads a
// source line whole into a buffer of its own, 200000 bytes in TeX Live: a
// LaTeX equation is broken into lines of about LIGNE_TEX bytes, each ended
// by a comment sign that joins it to the next, and never before a blank,
// which TeX would drop at the start of a line.
constexpr size_t LIGNE_DOT = 1000;
constexpr size_t LIGNE_TEX = 1000;

constexpr const char *NOTE_ECHEC = " (transitivite inapplicable)";

void echapper(echappement e, unsigned char c, std::string &r);
// The rules by their names, as the prover's guide names them.
const char *nom_regle(int regle);

// The state of one drawing: the replay it reads, the options, the text
// built so far, and the count of its bytes against LIMITE.  Every byte of
// the drawing goes through `ecrire` or a `plume`; an equation's size is
// known before it is written (shared nodes let a side of 1500 nodes stand
// for a term of astronomical size), so a drawing too large is refused
// before it is built.
struct contexte {
  const relecture &r;
  const options_arbre &opt;
  echappement ech;
  std::string out;
  bool trop_grand = false;
  std::vector<unsigned long long> tailles;   // drawn size of each node, held at LIMITE
  std::vector<unsigned long long> largeurs;  // its width in characters on a page, held too
  std::vector<int> autres;                   // the slot of id -1 - k: an empty or absent slot
  std::vector<int> apres;                    // for each write, how many later writes its slot had

  contexte(const relecture &r_, const options_arbre &o, echappement e) : r(r_), opt(o), ech(e) {
    const std::vector<paire> &n = r.noeuds;
    tailles.assign(n.size(), 0);
    largeurs.assign(n.size(), 0);
    for (size_t i = 0; i < n.size(); i++) {  // the parts of a node are older than it
      tailles[i] = std::min(LIMITE, taille_noeud(static_cast<int>(i), false));
      largeurs[i] = std::min(LIMITE, taille_noeud(static_cast<int>(i), true));
    }
    apres.assign(r.ecritures.size(), 0);
    std::map<int, int> compte;
    for (size_t i = r.ecritures.size(); i-- > 0;) apres[i] = compte[r.ecritures[i].slot]++;
  }

  bool reste(unsigned long long n) {
    if (trop_grand || out.size() + n > LIMITE) trop_grand = true;
    return !trop_grand;
  }

  void ecrire(std::string_view s) {
    if (reste(s.size())) out.append(s);
  }

  // ---- expressions ----

  bool noeud(int x) const { return x >= 0 && static_cast<size_t>(x) < r.noeuds.size(); }

  // ((^ v) b) with v an atom, written as a lambda in the standard notation.
  bool lambda(int x) const {
    if (!noeud(x)) return false;
    int f = r.noeuds[x].f;
    return noeud(f) && r.noeuds[f].f == LAMBDA && r.noeuds[f].a < 0;
  }

  const char *signe_lambda() const {
    if (ech == echappement::latex) return "$\\lambda$";
    return opt.ascii ? "\\" : "\u03bb";
  }

  // Sizes in bytes of the drawing, or (vu) widths in characters on a page,
  // where a byte written as its code takes about three.
  unsigned long long taille_atome(int x, bool vu) const {
    unsigned char c = static_cast<unsigned char>(x & 0xFF);
    if (vu) return c < 0x20 || c >= 0x7F ? 3 : 1;
    std::string s;
    echapper(ech, c, s);
    return s.size();
  }

  unsigned long long taille(int x, bool vu = false) const {
    if (!noeud(x)) return taille_atome(x, vu);
    return vu ? largeurs[x] : tailles[x];
  }

  unsigned long long taille_noeud(int x, bool vu) const {
    const paire &n = r.noeuds[x];
    if (opt.forme == notation::prefixe) return 1 + taille(n.f, vu) + taille(n.a, vu);
    if (lambda(x))
      return (vu ? 1 : std::string_view(signe_lambda()).size()) +
             taille_atome(r.noeuds[n.f].a, vu) + 1 + taille(n.a, vu);
    return taille(n.f, vu) + (lambda(n.f) ? 2 : 0) + taille(n.a, vu) + (noeud(n.a) ? 2 : 0);
  }

  // ---- ids: a theorem as the drawing names it ----
  //
  // An id >= 0 is a write of the replay; -1 - k is slot autres[k], empty
  // or outside the table.

  int id_vide(int slot) {
    for (size_t k = 0; k < autres.size(); k++)
      if (autres[k] == slot) return -1 - static_cast<int>(k);
    autres.push_back(slot);
    return -static_cast<int>(autres.size());
  }

  // The theorem that slot s holds at the end of the replay; the premisses
  // of a theorem are the theorems their slots held when it was made.
  int id_slot(int s) {
    if (!dans_table(s) || r.dernier[s] < 0) return id_vide(s);
    return r.dernier[s];
  }

  const ecriture *ec(int id) const { return id >= 0 ? &r.ecritures[id] : nullptr; }

  int slot(int id) const { return id >= 0 ? r.ecritures[id].slot : autres[-1 - id]; }

  etat etat_de(int id) const {
    if (id >= 0) return r.ecritures[id].regle == 0 ? etat::vide : etat::plein;
    return dans_table(slot(id)) ? etat::vide : etat::hors_table;
  }

  std::vector<int> premisses(int id) {
    std::vector<int> p;
    const ecriture *e = ec(id);
    if (!e || e->regle == 0) return p;
    for (int i = 0; i < e->n_premisses; i++)
      p.push_back(e->sources[i] >= 0 ? e->sources[i] : id_vide(e->premisses[i]));
    return p;
  }

  bool echouee(int id) const { return id >= 0 && r.ecritures[id].regle == '?'; }

  // The theorem's number as the drawing writes it: a theorem that a later
  // write of its slot replaced has a mark, one prime for each write after it
  // (5', 5'', 5''', then 5'4, 5'5, ...).
  std::string nom(int id) const {
    std::string n = std::to_string(slot(id));
    int k = id >= 0 ? apres[id] : 0;
    if (k <= 3) return n + std::string(static_cast<size_t>(k), '\'');
    return n + '\'' + std::to_string(k);
  }

  // The width on a page of "n: l = r" and its note.
  // The same written on two lines, "n: l" and "= r" with its note: the
  // wider of the two.
  unsigned long long largeur_deux_lignes(int id) const {
    if (etat_de(id) != etat::plein) return largeur_conclusion(id);
    const ecriture &e = r.ecritures[id];
    unsigned long long g = nom(id).size() + 2 + taille(e.gauche, true);
    unsigned long long d = 2 + taille(e.droite, true);
    if (echouee(id)) d += std::string_view(NOTE_ECHEC).size();
    return std::max(g, d);
  }

  unsigned long long largeur_conclusion(int id) const {
    unsigned long long n = nom(id).size() + 2;
    if (etat_de(id) != etat::plein) return n + std::string_view(absence(etat_de(id))).size();
    const ecriture &e = r.ecritures[id];
    n += taille(e.gauche, true) + taille(e.droite, true) + 3;
    if (echouee(id)) n += std::string_view(NOTE_ECHEC).size();
    return n;
  }

  // The rule letter as the prover prints it: the character, or its code.
  std::string lettre(int id) const {
    int c = ec(id)->regle;
    if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
    char code[8];
    snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c) & 0xFF);
    return code;
  }

  // "hors table" or "vide", for a theorem that is not there.
  static const char *absence(etat e) { return e == etat::hors_table ? "hors table" : "vide"; }
};

// Writes text into the drawing, escaped for its format, with the line
// breaks of long dot strings and LaTeX lines.
struct plume {
  contexte &c;
  size_t debut;  // where the current string (dot) or line (LaTeX) began

  // A LaTeX line is measured from its start, a dot string from where the
  // caller says it opens.
  explicit plume(contexte &c_) : c(c_), debut(c_.out.size()) {
    if (c.ech == echappement::latex) {
      size_t nl = c.out.rfind('\n');
      debut = nl == std::string::npos ? 0 : nl + 1;
    }
  }

  void coupure(unsigned char premier) {
    size_t lg = c.out.size() - debut;
    if (c.ech == echappement::dot && lg >= LIGNE_DOT) {
      c.ecrire("\" +\n    \"");
      debut = c.out.size() - 1;
    } else if (c.ech == echappement::latex && lg >= LIGNE_TEX && premier != ' ') {
      c.ecrire("%\n");
      debut = c.out.size();
    }
  }

  void car(unsigned char ch) {
    if (c.trop_grand) return;
    coupure(ch);
    std::string s;
    echapper(c.ech, ch, s);
    c.ecrire(s);
  }

  void texte(std::string_view s) {
    for (unsigned char ch : s) car(ch);
  }

  // Syntax of the notation, never escaped.
  void signe(const char *s) {
    if (c.trop_grand) return;
    coupure(static_cast<unsigned char>(s[0]));
    c.ecrire(s);
  }

  void expr(int x) {
    if (c.trop_grand) return;
    if (!c.noeud(x)) {
      car(static_cast<unsigned char>(x & 0xFF));
      return;
    }
    const paire &n = c.r.noeuds[x];
    if (c.opt.forme == notation::prefixe) {
      signe("-");
      expr(n.f);
      expr(n.a);
    } else if (c.lambda(x)) {
      signe(c.signe_lambda());
      car(static_cast<unsigned char>(c.r.noeuds[n.f].a & 0xFF));
      signe(".");
      expr(n.a);
    } else {
      bool pf = c.lambda(n.f), pa = c.noeud(n.a);
      if (pf) signe("(");
      expr(n.f);
      if (pf) signe(")");
      if (pa) signe("(");
      expr(n.a);
      if (pa) signe(")");
    }
  }

  // "l = r" of a filled theorem, refused whole when it would not fit.
  void equation(int id) {
    const ecriture &e = c.r.ecritures[id];
    unsigned long long n = c.taille(e.gauche) + c.taille(e.droite) + 3;
    if (!c.reste(n + n / 64 + 16)) return;
    expr(e.gauche);
    texte(" = ");
    expr(e.droite);
  }
};

inline bool sous_limite(long profondeur, const options_arbre &opt) {
  return opt.profondeur < 0 || profondeur < opt.profondeur;
}

// ---- the distinct theorems of a derivation ----

// Each theorem at its least depth below the roots; the theorems above the
// depth limit are expanded, those at the limit are kept without premisses.
struct graphe {
  std::map<int, long> profondeur;
  std::vector<int> ordre;  // pre-order of first visits, roots first
};

graphe parcourir(contexte &c, const std::vector<int> &racines);
bool developpe(const graphe &g, int t, const options_arbre &opt);

// ---- proof trees with lemmas, as the LaTeX and SVG forms draw them ----
//
// A sub-proof used more than once in a derivation is drawn once, as its own
// numbered lemma, and cited where it is used; so is a sub-proof that would
// make its tree wider than the page or taller than LIGNES_PAGE inferences.
// Widths are counted in characters of the equations' font.  Lemmas come
// before the trees that cite them, the theorem asked last.

constexpr long LIGNES_PAGE = 25;

enum class place { plein, coupe, citation };

struct noeud_l {
  int id;
  place p;
  std::vector<int> fils;     // indexes in the tree
  double largeur = 0;        // of its drawing, in characters
  double corps = 0;          // the same without the label at its right
  long hauteur = 0;          // in inferences
  bool deux_lignes = false;  // its equation too wide for the page: "n: l" over "= r"
  bool court = false;        // a citation by its lemma and number only, no equation
  bool plie = false;         // written on two lines to make room for the others
};

struct arbre_l {
  int racine;
  std::vector<noeud_l> n;  // n[0] is the root
  int numero = 0;          // its lemma number; 0 for the theorem asked
};

struct mesure {
  double ecart;      // between premisses
  double etiquette;  // width of a label character
};

struct foret {
  std::vector<arbre_l> arbres;  // arbres[0]: the theorem asked
  std::map<int, int> lemme;     // id -> its tree
  std::vector<int> ordre;       // the trees in the order drawn
};
foret planter(contexte &c, int racine, const mesure &m);

// The formats (texte.cc, graphviz.cc, latex.cc, svg.cc).
void texte(contexte &c, int racine);
void etapes(contexte &c, int racine);
void dot(contexte &c, const std::vector<int> &racines);
void latex(contexte &c, int racine);
void document_latex(contexte &c, bool debut);
void svg(contexte &c, const std::vector<int> &racines);

}  // namespace dessin

#endif  // EQTREE_DESSIN_H_
