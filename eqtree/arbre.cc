// The drawings of a derivation, made from the record of a replay.  Every
// walk over the premisses uses an explicit stack: a chain of theorems can be
// as long as the table.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "eqtree.h"

namespace {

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

// Equations go in \texttt: the characters that TeX reads specially are
// written by name, and bytes outside printable ASCII as their code.
void echapper_latex(unsigned char c, std::string &r) {
  switch (c) {
    case '\\': r += "\\textbackslash{}"; break;
    case '{': r += "\\{"; break;
    case '}': r += "\\}"; break;
    case '$': r += "\\$"; break;
    case '&': r += "\\&"; break;
    case '#': r += "\\#"; break;
    case '_': r += "\\_"; break;
    case '%': r += "\\%"; break;
    case '^': r += "\\textasciicircum{}"; break;
    case '~': r += "\\textasciitilde{}"; break;
    case '<': r += "\\textless{}"; break;
    case '>': r += "\\textgreater{}"; break;
    case '`': r += "\\textasciigrave{}"; break;  // no ?` or !` ligature
    default:
      if (c < 0x20 || c >= 0x7F) {
        char code[16];
        snprintf(code, sizeof code, "\\fbox{%02X}", c);
        r += code;
      } else {
        r += static_cast<char>(c);
      }
  }
}

// Inside a quoted dot string: the quote and the backslash are escaped, an
// ampersand is written as an entity, and bytes outside printable ASCII as
// their code.
void echapper_dot(unsigned char c, std::string &r) {
  if (c == '"' || c == '\\') {
    r += '\\';
    r += static_cast<char>(c);
  } else if (c == '&') {
    r += "&amp;";
  } else if (c < 0x20 || c >= 0x7F) {
    char code[8];
    snprintf(code, sizeof code, "\\\\x%02X", c);
    r += code;
  } else {
    r += static_cast<char>(c);
  }
}

// In SVG text: the XML specials as entities, and bytes outside printable
// ASCII (no XML text can hold most control characters) as their code.
void echapper_svg(unsigned char c, std::string &r) {
  switch (c) {
    case '&': r += "&amp;"; break;
    case '<': r += "&lt;"; break;
    case '>': r += "&gt;"; break;
    case '"': r += "&quot;"; break;
    default:
      if (c < 0x20 || c >= 0x7F) {
        char code[8];
        snprintf(code, sizeof code, "\\x%02X", c);
        r += code;
      } else {
        r += static_cast<char>(c);
      }
  }
}

void echapper(echappement e, unsigned char c, std::string &r) {
  switch (e) {
    case echappement::aucun: r += static_cast<char>(c); break;
    case echappement::dot: echapper_dot(c, r); break;
    case echappement::latex: echapper_latex(c, r); break;
    case echappement::svg: echapper_svg(c, r); break;
  }
}

// The rules by their names, as the prover's guide names them.
const char *nom_regle(int regle) {
  switch (regle) {
    case 'A': return "axiom";
    case 's': return "symmetry";
    case 't': return "transitivity";
    case 'a': return "congruence";
    case 'I': return "I rule";
    case 'K': return "K rule";
    case 'S': return "S rule";
    case '^': return "substitution";
    case '1': return "atomicity";
    case 'N': return "non-occurrence";
    case '?': return "failed transitivity";
    default: return "unknown rule";
  }
}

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

bool sous_limite(long profondeur, const options_arbre &opt) {
  return opt.profondeur < 0 || profondeur < opt.profondeur;
}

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

// ---- the distinct theorems of a derivation ----

// Each theorem at its least depth below the roots; the theorems above the
// depth limit are expanded, those at the limit are kept without premisses.
struct graphe {
  std::map<int, long> profondeur;
  std::vector<int> ordre;  // pre-order of first visits, roots first
};

graphe parcourir(contexte &c, const std::vector<int> &racines) {
  graphe g;
  std::deque<int> file;
  for (int r : racines)
    if (g.profondeur.emplace(r, 0).second) file.push_back(r);
  while (!file.empty()) {
    int t = file.front();
    file.pop_front();
    long d = g.profondeur[t];
    if (!sous_limite(d, c.opt)) continue;
    for (int p : c.premisses(t))
      if (g.profondeur.emplace(p, d + 1).second) file.push_back(p);
  }
  std::set<int> vu;
  std::vector<int> pile_t(racines.rbegin(), racines.rend());
  while (!pile_t.empty()) {
    int t = pile_t.back();
    pile_t.pop_back();
    if (!vu.insert(t).second) continue;
    g.ordre.push_back(t);
    if (!sous_limite(g.profondeur[t], c.opt)) continue;
    std::vector<int> p = c.premisses(t);
    for (size_t j = p.size(); j-- > 0;) pile_t.push_back(p[j]);
  }
  return g;
}

bool developpe(const graphe &g, int t, const options_arbre &opt) {
  return sous_limite(g.profondeur.at(t), opt);
}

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

double largeur_etiquette(const mesure &m, int regle) {
  return 1 + m.etiquette * static_cast<double>(std::string_view(nom_regle(regle)).size());
}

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
            if (choisi < 0 && x.deux_lignes) break;  // a single inference wider than the page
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

// ---- LaTeX (bussproofs) ----

void conclusion_latex(contexte &c, int id, bool deux_lignes = false) {
  etat e = c.etat_de(id);
  if (deux_lignes && e == etat::plein) {
    const ecriture &q = c.r.ecritures[id];
    c.ecrire("\\begin{tabular}{@{}c@{}}\\texttt{");
    plume p(c);
    p.texte(c.nom(id) + ": ");
    unsigned long long n = c.taille(q.gauche) + c.taille(q.droite) + 64;
    if (!c.reste(n + n / 64)) return;
    p.expr(q.gauche);
    c.ecrire("}\\\\\\texttt{");  // the same source line goes on
    p.texte("= ");
    p.expr(q.droite);
    if (c.echouee(id)) p.texte(NOTE_ECHEC);
    c.ecrire("}\\end{tabular}");
    return;
  }
  c.ecrire("\\texttt{");
  plume p(c);
  p.texte(c.nom(id) + ": ");
  if (e != etat::plein) {
    p.texte(contexte::absence(e));
  } else {
    p.equation(id);
    if (c.echouee(id)) p.texte(NOTE_ECHEC);
  }
  c.ecrire("}");
}

void latex(contexte &c, int racine) {
  foret f = planter(c, racine, {3.5, 0.75});
  static const char *const inference[] = {"\\UnaryInfC", "\\UnaryInfC", "\\BinaryInfC",
                                          "\\TrinaryInfC"};
  for (int a : f.ordre) {
    if (c.trop_grand) break;
    const arbre_l &arbre = f.arbres[a];
    if (arbre.numero)
      c.ecrire("\\noindent Lemme " + std::to_string(arbre.numero) + " (theoreme " +
               c.nom(arbre.racine) + "):\n");
    else if (f.ordre.size() > 1)
      c.ecrire("\\noindent Theoreme " + c.nom(arbre.racine) + ":\n");
    c.ecrire("\\begin{prooftree}\n");
    // Post-order: the premisses of a rule come before it.
    std::vector<std::pair<int, bool>> pile_t{{0, false}};
    while (!pile_t.empty() && !c.trop_grand) {
      auto [i, fin] = pile_t.back();
      pile_t.pop_back();
      const noeud_l &n = arbre.n[i];
      if (!fin && !n.fils.empty()) {
        pile_t.push_back({i, true});
        for (size_t j = n.fils.size(); j-- > 0;) pile_t.push_back({n.fils[j], false});
        continue;
      }
      int id = n.id;
      if (n.p == place::citation && i != 0) {
        std::string lemme = "\\textit{lemme " + std::to_string(f.arbres[f.lemme[id]].numero) + "}";
        if (n.court) {
          c.ecrire("\\AxiomC{" + lemme + ": \\texttt{" + c.nom(id) + "}}\n");
          continue;
        }
        c.ecrire("\\AxiomC{" + lemme + "}\n\\noLine\n\\UnaryInfC{");
        conclusion_latex(c, id, n.deux_lignes);
        c.ecrire("}\n");
        continue;
      }
      if (c.etat_de(id) != etat::plein) {
        c.ecrire("\\AxiomC{");
        conclusion_latex(c, id);
        c.ecrire("}\n");
        continue;
      }
      if (n.p == place::coupe)
        c.ecrire("\\AxiomC{$\\vdots$}\n");
      else if (n.fils.empty())
        c.ecrire("\\AxiomC{}\n");
      c.ecrire(std::string("\\RightLabel{\\scriptsize ") + nom_regle(c.r.ecritures[id].regle) +
               "}\n");
      c.ecrire(std::string(inference[n.fils.size()]) + "{");
      conclusion_latex(c, id, n.deux_lignes);
      c.ecrire("}\n");
    }
    c.ecrire("\\end{prooftree}\n");
  }
}

// A whole document for pdflatex: A4, narrow margins, the page as wide as
// the trees are cut for.
constexpr const char *DEBUT_LATEX =
    "\\documentclass[10pt]{article}\n"
    "\\usepackage[a4paper,margin=15mm]{geometry}\n"
    "\\usepackage{bussproofs}\n"
    "\\begin{document}\n";
constexpr const char *FIN_LATEX = "\\end{document}\n";

// ---- SVG: the proof tree itself, premisses above a line, conclusion below ----

// Measures in pixels: a character of the 14px monospace font, and of the
// 11px labels.
constexpr double CAR = 8.4;
constexpr double CAR_ETIQUETTE = 6.6;
constexpr double LIGNE_TEXTE = 18;  // height of a line of text
constexpr double FILET = 8;         // height of the band that holds the line
constexpr double ECART = 2 * CAR;   // between premisses

struct boite {
  double l = 0, h = 0;    // width and height
  double c0 = 0, c1 = 0;  // the conclusion's extent, from the left
  std::vector<double> x;  // the left of each premiss's box
};

std::string nombre_svg(double v) {
  char b[32];
  snprintf(b, sizeof b, "%.1f", v);
  return b;
}

struct svg_arbre {
  contexte &c;
  const foret &f;
  const arbre_l &a;
  std::vector<boite> b;

  std::string etiquette(int i) const {
    const noeud_l &n = a.n[i];
    if (n.p == place::citation && i != 0)
      return "lemme " + std::to_string(f.arbres[f.lemme.at(n.id)].numero);
    if (c.etat_de(n.id) != etat::plein) return "";
    return nom_regle(c.r.ecritures[n.id].regle);
  }

  // Sizes from the leaves up: children have higher indexes than parents.
  void mesurer() {
    b.assign(a.n.size(), {});
    for (size_t i = a.n.size(); i-- > 0;) {
      const noeud_l &n = a.n[i];
      boite &x = b[i];
      double conc = CAR * static_cast<double>(c.largeur_conclusion(n.id));
      bool cite = n.p == place::citation && i != 0;
      if (cite || c.etat_de(n.id) != etat::plein) {
        double e =
            cite ? CAR_ETIQUETTE * static_cast<double>(etiquette(static_cast<int>(i)).size()) : 0;
        x.l = std::max(conc, e);
        x.h = LIGNE_TEXTE * (cite ? 2 : 1);
        x.c0 = (x.l - conc) / 2;
        x.c1 = x.c0 + conc;
        continue;
      }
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
      double milieu = (a0 + a1) / 2;
      double k0 = milieu - conc / 2, k1 = milieu + conc / 2;
      double droite = std::max(a1, k1) + 6 +
                      CAR_ETIQUETTE * static_cast<double>(etiquette(static_cast<int>(i)).size());
      double gauche = std::min({0.0, k0, a0});
      for (double &v : x.x) v -= gauche;
      x.c0 = k0 - gauche;
      x.c1 = k1 - gauche;
      x.l = std::max(rang, droite) - gauche;
      x.h = haut + FILET + LIGNE_TEXTE;
    }
  }

  void texte_svg(double x, double y, const std::string &classe, int id, bool conclusion) {
    c.ecrire("<text x=\"" + nombre_svg(x) + "\" y=\"" + nombre_svg(y) + "\"" + classe + ">");
    plume p(c);
    if (conclusion) {
      p.texte(c.nom(id) + ": ");
      etat e = c.etat_de(id);
      if (e != etat::plein) {
        p.texte(contexte::absence(e));
      } else {
        p.equation(id);
        if (c.echouee(id)) p.texte(NOTE_ECHEC);
      }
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
    std::vector<tache> pile_t{{0, x0, y0}};
    while (!pile_t.empty() && !c.trop_grand) {
      tache k = pile_t.back();
      pile_t.pop_back();
      const noeud_l &n = a.n[k.i];
      const boite &x = b[k.i];
      bool cite = n.p == place::citation && k.i != 0;
      etat e = c.etat_de(n.id);
      std::string classe = e != etat::plein || c.echouee(n.id) ? " class=\"faute\"" : "";
      double base = k.y + x.h - 5;  // the conclusion's baseline
      double milieu = k.x + (x.c0 + x.c1) / 2;
      if (cite) {
        c.ecrire("<text x=\"" + nombre_svg(k.x + x.l / 2) + "\" y=\"" +
                 nombre_svg(k.y + LIGNE_TEXTE - 5) + "\" class=\"etiquette\">" + etiquette(k.i) +
                 "</text>\n");
      }
      texte_svg(milieu, base, classe, n.id, true);
      if (cite || e != etat::plein) continue;
      double ligne = k.y + x.h - LIGNE_TEXTE - FILET / 2;
      double a0 = k.x + x.c0, a1 = k.x + x.c1;
      double haut = 0;
      for (size_t j = 0; j < n.fils.size(); j++) {
        const boite &y = b[n.fils[j]];
        haut = std::max(haut, y.h);
      }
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
      double sommet = k.y + x.h - LIGNE_TEXTE - FILET - haut;
      for (size_t j = n.fils.size(); j-- > 0;) {
        const boite &y = b[n.fils[j]];
        pile_t.push_back({n.fils[j], k.x + x.x[j], sommet + haut - y.h});
      }
    }
  }
};

void svg(contexte &c, const std::vector<int> &racines) {
  // Every tree is measured first: the picture's size is in its header.
  std::vector<foret> forets;
  for (int r : racines) forets.push_back(planter(c, r, {ECART / CAR, CAR_ETIQUETTE / CAR}));
  struct place_arbre {
    size_t foret;
    int arbre;
    double y;  // top of its heading
  };
  std::vector<svg_arbre> dessins;
  std::vector<place_arbre> places;
  double y = 10, largeur = 200;
  for (size_t i = 0; i < forets.size(); i++) {
    for (int a : forets[i].ordre) {
      dessins.push_back({c, forets[i], forets[i].arbres[a], {}});
      dessins.back().mesurer();
      places.push_back({i, a, y});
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
    std::string titre =
        d.a.numero ? "Lemme " + std::to_string(d.a.numero) + " (theoreme " + c.nom(d.a.racine) + ")"
                   : "Theoreme " + c.nom(d.a.racine);
    c.ecrire("<text x=\"10\" y=\"" + nombre_svg(places[k].y + 12) + "\" class=\"titre\">" + titre +
             "</text>\n");
    d.dessiner(10, places[k].y + LIGNE_TEXTE);
  }
  c.ecrire("</svg>\n");
}

std::string colonne(const std::string &s, size_t largeur, bool droite) {
  std::string blancs(s.size() < largeur ? largeur - s.size() : 0, ' ');
  return droite ? blancs + s : s + blancs;
}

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

// ---- Graphviz ----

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

}  // namespace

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
      for (int p : c.premisses(t))
        if (vu.insert(p).second) pile_t.push_back(p);
    }
    std::sort(tous.begin(), tous.end(),
              [&](int a, int b) { return c.slot(a) != c.slot(b) ? c.slot(a) < c.slot(b) : a < b; });
    auto ajouter = [&](std::string &l, int t) { l += (l.empty() ? "" : ", ") + c.nom(t); };
    for (int t : tous) {
      if (c.echouee(t)) ajouter(echecs, t);
      if (c.etat_de(t) == etat::vide) ajouter(vides, t);
      if (c.etat_de(t) == etat::hors_table) ajouter(hors, t);
    }
    std::string tete = "the derivation of " + std::to_string(s) + " holds ";
    if (!echecs.empty()) out.push_back(tete + "a failed transitivity: " + echecs);
    if (!vides.empty()) out.push_back(tete + "an empty slot as a premiss: " + vides);
    if (!hors.empty()) out.push_back(tete + "a premiss outside the table: " + hors);
  }
  return out;
}

bool dessiner(const relecture &r, const std::vector<int> &racines, const options_arbre &opt,
              std::string &out) {
  echappement e = opt.format == format_arbre::dot     ? echappement::dot
                  : opt.format == format_arbre::latex ? echappement::latex
                  : opt.format == format_arbre::svg   ? echappement::svg
                                                      : echappement::aucun;
  contexte c(r, opt, e);
  std::vector<int> ids;
  for (int s : racines) ids.push_back(c.id_slot(s));
  if (opt.format == format_arbre::dot) {
    dot(c, ids);
  } else if (opt.format == format_arbre::svg) {
    svg(c, ids);
  } else {
    if (opt.format == format_arbre::latex && opt.autonome) c.ecrire(DEBUT_LATEX);
    for (size_t i = 0; i < ids.size(); i++) {
      if (i) c.ecrire("\n");
      switch (opt.format) {
        case format_arbre::texte: texte(c, ids[i]); break;
        case format_arbre::etapes: etapes(c, ids[i]); break;
        case format_arbre::latex: latex(c, ids[i]); break;
        case format_arbre::dot:
        case format_arbre::svg: break;
      }
    }
    if (opt.format == format_arbre::latex && opt.autonome) c.ecrire(FIN_LATEX);
  }
  out.clear();
  if (!c.trop_grand) out.swap(c.out);
  return !c.trop_grand;
}
