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
enum class echappement { aucun, dot, latex };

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

void echapper(echappement e, unsigned char c, std::string &r) {
  switch (e) {
    case echappement::aucun: r += static_cast<char>(c); break;
    case echappement::dot: echapper_dot(c, r); break;
    case echappement::latex: echapper_latex(c, r); break;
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
  std::vector<unsigned long long> tailles;  // drawn size of each node, held at LIMITE
  std::vector<int> autres;                  // the slot of id -1 - k: an empty or absent slot

  contexte(const relecture &r_, const options_arbre &o, echappement e) : r(r_), opt(o), ech(e) {
    const std::vector<paire> &n = r.noeuds;
    tailles.assign(n.size(), 0);
    for (size_t i = 0; i < n.size(); i++)  // the parts of a node are older than it
      tailles[i] = std::min(LIMITE, taille_noeud(static_cast<int>(i)));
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

  unsigned long long taille_atome(int x) const {
    std::string s;
    echapper(ech, static_cast<unsigned char>(x & 0xFF), s);
    return s.size();
  }

  unsigned long long taille(int x) const { return noeud(x) ? tailles[x] : taille_atome(x); }

  unsigned long long taille_noeud(int x) const {
    const paire &n = r.noeuds[x];
    if (opt.forme == notation::prefixe) return 1 + taille(n.f) + taille(n.a);
    if (lambda(x))
      return std::string_view(signe_lambda()).size() + taille_atome(r.noeuds[n.f].a) + 1 +
             taille(n.a);
    return taille(n.f) + (lambda(n.f) ? 2 : 0) + taille(n.a) + (noeud(n.a) ? 2 : 0);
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

  // The theorem that slot s holds at the end of the replay.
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
    for (int i = 0; i < e->n_premisses; i++) p.push_back(id_slot(e->premisses[i]));
    return p;
  }

  bool echouee(int id) const { return id >= 0 && r.ecritures[id].regle == '?'; }

  // The theorem's number as the drawing writes it.
  std::string nom(int id) const { return std::to_string(slot(id)); }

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

  explicit plume(contexte &c_) : c(c_), debut(c_.out.size()) {}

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

// ---- LaTeX (bussproofs) ----

void tt_texte(contexte &c, std::string_view s) {
  c.ecrire("\\texttt{");
  plume(c).texte(s);
  c.ecrire("}");
}

void latex(contexte &c, int racine) {
  std::vector<noeud_arbre> arbre = construire(c, racine);
  static const char *const inference[] = {"\\UnaryInfC", "\\UnaryInfC", "\\BinaryInfC",
                                          "\\TrinaryInfC"};
  c.ecrire("\\begin{prooftree}\n");
  // Post-order: the premisses of a rule come before it.
  std::vector<std::pair<int, bool>> pile_t{{0, false}};
  while (!pile_t.empty() && !c.trop_grand) {
    auto [i, apres] = pile_t.back();
    pile_t.pop_back();
    const noeud_arbre &n = arbre[i];
    if (!apres && !n.fils.empty()) {
      pile_t.push_back({i, true});
      for (size_t j = n.fils.size(); j-- > 0;) pile_t.push_back({n.fils[j], false});
      continue;
    }
    int id = n.id;
    if (n.s == sorte::voir) {
      c.ecrire("\\AxiomC{");
      tt_texte(c, "voir " + c.nom(id));
      c.ecrire("}\n");
      continue;
    }
    etat e = c.etat_de(id);
    if (e != etat::plein) {
      c.ecrire("\\AxiomC{");
      tt_texte(c, c.nom(id) + ": " + contexte::absence(e));
      c.ecrire("}\n");
      continue;
    }
    if (n.s == sorte::coupe)
      c.ecrire("\\AxiomC{$\\vdots$}\n");
    else if (n.fils.empty())
      c.ecrire("\\AxiomC{}\n");
    c.ecrire("\\RightLabel{");
    tt_texte(c, c.lettre(id));
    c.ecrire("}\n");
    c.ecrire(std::string(inference[n.fils.size()]) + "{\\texttt{");
    plume p(c);
    p.texte(c.nom(id) + ": ");
    p.equation(id);
    if (c.echouee(id)) p.texte(NOTE_ECHEC);
    c.ecrire("}}\n");
  }
  c.ecrire("\\end{prooftree}\n");
}

// ---- the distinct theorems of a derivation, for the steps and dot forms ----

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
}

// ---- Graphviz ----

void dot(contexte &c, const std::vector<int> &racines) {
  graphe g = parcourir(c, racines);
  c.ecrire(
      "digraph preuve {\n"
      "  graph [ordering=out];\n"
      "  node [shape=box, fontname=\"Courier\"];\n");
  for (int t : g.ordre) {
    if (c.trop_grand) break;
    std::string id = c.nom(t);
    std::string style;
    std::vector<int> p = c.premisses(t);
    etat e = c.etat_de(t);
    c.ecrire("  " + id + " [label=\"");
    plume pl(c);
    pl.debut = c.out.size() - 1;
    if (e != etat::plein) {
      c.ecrire(id + ": " + contexte::absence(e));
      style = ", style=dotted";
    } else {
      c.ecrire(id + ": " + c.lettre(t) + "\\n");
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
    for (int q : p) c.ecrire("  " + id + " -> " + c.nom(q) + ";\n");
  }
  c.ecrire("}\n");
}

}  // namespace

bool dessiner(const relecture &r, const std::vector<int> &racines, const options_arbre &opt,
              std::string &out) {
  echappement e = opt.format == format_arbre::dot     ? echappement::dot
                  : opt.format == format_arbre::latex ? echappement::latex
                                                      : echappement::aucun;
  contexte c(r, opt, e);
  std::vector<int> ids;
  for (int s : racines) ids.push_back(c.id_slot(s));
  if (opt.format == format_arbre::dot) {
    dot(c, ids);
  } else {
    for (size_t i = 0; i < ids.size(); i++) {
      if (i) c.ecrire("\n");
      switch (opt.format) {
        case format_arbre::texte: texte(c, ids[i]); break;
        case format_arbre::etapes: etapes(c, ids[i]); break;
        case format_arbre::latex: latex(c, ids[i]); break;
        case format_arbre::dot: break;
      }
    }
  }
  out.clear();
  if (!c.trop_grand) out.swap(c.out);
  return !c.trop_grand;
}
