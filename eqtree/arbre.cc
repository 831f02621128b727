// The four drawings of a derivation.  Every walk over the premisses uses an
// explicit stack: a chain of theorems can be as long as the table.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "eqprover.h"
#include "eqtree.h"

namespace {

// ---- what the table says about one theorem number ----

bool hors_table(int t) {
  return !dans_table(t);
}

bool vide(int t) {
  return dans_table(t) && theoremes[t].regle == 0;
}

// The premisses of a filled slot, in order.
std::vector<int> premisses_de(int t) {
  std::vector<int> p;
  if (hors_table(t) || vide(t)) return p;
  int n = theoremes[t].n_premisses;
  if (n > 3) n = 3;
  for (int i = 1; i <= n; i++) p.push_back(theoremes[t].premisses[i]);
  return p;
}

// The rule letter as the prover prints it: the character, or its code.
std::string lettre(int t) {
  int r = theoremes[t].regle;
  if (r >= 0x20 && r < 0x7F) return std::string(1, static_cast<char>(r));
  char code[8];
  snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(r) & 0xFF);
  return code;
}

bool echouee(int t) {
  return dans_table(t) && theoremes[t].regle == '?';
}

// ---- escapes of the dot and LaTeX forms ----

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

std::string latex_echappe(const std::string &s) {
  std::string r;
  for (unsigned char c : s) echapper_latex(c, r);
  return r;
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

std::string dot_echappe(const std::string &s) {
  std::string r;
  for (unsigned char c : s) echapper_dot(c, r);
  return r;
}

// Graphviz refuses a quoted string longer than 16384 bytes, and an equation
// can be far longer: its text is cut into strings of about LIGNE_DOT bytes,
// one a line, which dot joins again ("a" + "b" is "ab").
constexpr size_t LIGNE_DOT = 1000;

std::string dot_chaine(const std::string &tete, const std::string &s) {
  std::string r = "\"" + tete;
  size_t debut = 0;  // where the current string began
  for (unsigned char c : s) {
    if (r.size() - debut >= LIGNE_DOT) {
      r += "\" +\n    \"";
      debut = r.size() - 1;
    }
    echapper_dot(c, r);
  }
  r += '"';
  return r;
}

// The equation of a filled slot in prefix form, printed once per theorem.
// Shared nodes let a side of 1500 nodes stand for a term of astronomical
// size, and the drawing is built whole in memory: the size that each side
// takes in the drawing, escapes included, is counted first, and a drawing
// whose equations would pass LIMITE bytes is refused instead of being built.
std::map<int, std::string> equations;
format_arbre format_courant;
std::vector<unsigned long long> tailles;  // drawn size of each node, held at LIMITE
unsigned long long total;
bool trop_grand;

// The drawn size of an atom: the prefix form writes its first character.
unsigned long long taille(int x) {
  if (x >= 0) return tailles[x];
  std::string c(1, static_cast<char>(x & 0xFF));
  if (format_courant == format_arbre::dot) return dot_echappe(c).size();
  if (format_courant == format_arbre::latex) return latex_echappe(c).size();
  return 1;
}

// Every use of an equation counts: each tree of several is drawn whole.
const std::string &equation(int t) {
  static const std::string rien;
  if (tailles.size() != static_cast<size_t>(libre)) {
    tailles.assign(libre, 0);
    for (int i = 0; i < libre; i++)  // the parts of a node are older than it
      tailles[i] = std::min(LIMITE, 1 + taille(paires[i].f) + taille(paires[i].a));
  }
  total += taille(theoremes[t].gauche) + taille(theoremes[t].droite) + 3;
  if (trop_grand || total > LIMITE) {
    trop_grand = true;
    return rien;
  }
  auto it = equations.find(t);
  if (it != equations.end()) return it->second;
  std::string e = forme_prefixe(theoremes[t].gauche) + " = " + forme_prefixe(theoremes[t].droite);
  return equations.emplace(t, e).first->second;
}

constexpr const char *NOTE_ECHEC = " (transitivite inapplicable)";

// "576: t 569 575 -> -fx = -gx", the one-line form of a theorem.
std::string ligne(int t) {
  std::string s = std::to_string(t) + ": ";
  if (hors_table(t)) return s + "hors table";
  if (vide(t)) return s + "vide";
  s += lettre(t);
  for (int p : premisses_de(t)) {
    s += ' ';
    s += std::to_string(p);
  }
  s += " -> " + equation(t);
  if (echouee(t)) s += NOTE_ECHEC;
  return s;
}

bool sous_limite(long profondeur, const options_arbre &opt) {
  return opt.profondeur < 0 || profondeur < opt.profondeur;
}

// ---- the tree of one derivation, as the text and LaTeX forms draw it ----

// A node is drawn in full (its premisses below it, or none), cut by the
// depth limit (drawn without its premisses), or named only, when the same
// theorem was drawn in full before.
enum class sorte { plein, coupe, voir };

struct noeud {
  int t;
  sorte s;
  std::vector<int> fils;  // indexes in the tree
};

// Pre-order: the first occurrence of a theorem in reading order is the one
// drawn in full.  Slots outside the table are never named by "voir".
std::vector<noeud> construire(int racine, const options_arbre &opt) {
  std::vector<noeud> arbre;
  std::vector<char> dessine(N_THEOREMES, 0);
  struct tache {
    int i;
    long profondeur;
  };
  arbre.push_back({racine, sorte::plein, {}});
  std::vector<tache> pile_t{{0, 0}};
  while (!pile_t.empty()) {
    tache k = pile_t.back();
    pile_t.pop_back();
    int t = arbre[k.i].t;
    if (dans_table(t) && dessine[t]) {
      arbre[k.i].s = sorte::voir;
      continue;
    }
    std::vector<int> p = premisses_de(t);
    if (!p.empty() && !sous_limite(k.profondeur, opt)) {
      arbre[k.i].s = sorte::coupe;
      continue;
    }
    if (dans_table(t)) dessine[t] = 1;
    for (int q : p) {
      arbre[k.i].fils.push_back(static_cast<int>(arbre.size()));
      arbre.push_back({q, sorte::plein, {}});
    }
    const std::vector<int> &f = arbre[k.i].fils;
    for (size_t j = f.size(); j-- > 0;) pile_t.push_back({f[j], k.profondeur + 1});
  }
  return arbre;
}

std::string texte(int racine, const options_arbre &opt) {
  std::vector<noeud> arbre = construire(racine, opt);
  const char *branche = opt.ascii ? "|-- " : "\u251c\u2500\u2500 ";
  const char *dernier = opt.ascii ? "`-- " : "\u2514\u2500\u2500 ";
  const char *suite = opt.ascii ? "|   " : "\u2502   ";
  const char *blanc = "    ";
  struct tache {
    int i;
    std::string tete;     // what comes before the line
    std::string retrait;  // what comes before the lines of its premisses
  };
  std::string out;
  std::vector<tache> pile_t{{0, "", ""}};
  while (!pile_t.empty()) {
    tache k = std::move(pile_t.back());
    pile_t.pop_back();
    const noeud &n = arbre[k.i];
    out += k.tete;
    out += n.s == sorte::voir ? "voir " + std::to_string(n.t) : ligne(n.t);
    out += '\n';
    for (size_t j = n.fils.size(); j-- > 0;) {
      bool fin = j + 1 == n.fils.size();
      pile_t.push_back(
          {n.fils[j], k.retrait + (fin ? dernier : branche), k.retrait + (fin ? blanc : suite)});
    }
  }
  return out;
}

// ---- LaTeX (bussproofs) ----

// TeX reads a source line whole into a buffer of its own, 200000 bytes in
// TeX Live, and an equation can be far longer: its text is broken into
// lines of about LIGNE_TEX bytes, each ended by a comment sign that joins it
// to the next, and never before a blank, which TeX would drop at the start
// of a line.
constexpr size_t LIGNE_TEX = 1000;

std::string tt(const std::string &s) {
  std::string r = "\\texttt{";
  size_t debut = r.size();  // where the current line of the text began
  for (unsigned char c : s) {
    if (r.size() - debut >= LIGNE_TEX && c != ' ') {
      r += "%\n";
      debut = r.size();
    }
    echapper_latex(c, r);
  }
  r += '}';
  return r;
}

std::string latex(int racine, const options_arbre &opt) {
  std::vector<noeud> arbre = construire(racine, opt);
  static const char *const inference[] = {"\\UnaryInfC", "\\UnaryInfC", "\\BinaryInfC",
                                          "\\TrinaryInfC"};
  std::string out = "\\begin{prooftree}\n";
  // Post-order: the premisses of a rule come before it.
  std::vector<std::pair<int, bool>> pile_t{{0, false}};
  while (!pile_t.empty()) {
    auto [i, apres] = pile_t.back();
    pile_t.pop_back();
    const noeud &n = arbre[i];
    if (!apres && !n.fils.empty()) {
      pile_t.push_back({i, true});
      for (size_t j = n.fils.size(); j-- > 0;) pile_t.push_back({n.fils[j], false});
      continue;
    }
    int t = n.t;
    if (n.s == sorte::voir) {
      out += "\\AxiomC{" + tt("voir " + std::to_string(t)) + "}\n";
      continue;
    }
    if (hors_table(t) || vide(t)) {
      out += "\\AxiomC{" + tt(ligne(t)) + "}\n";
      continue;
    }
    if (n.s == sorte::coupe)
      out += "\\AxiomC{$\\vdots$}\n";
    else if (n.fils.empty())
      out += "\\AxiomC{}\n";
    std::string conclusion = std::to_string(t) + ": " + equation(t);
    if (echouee(t)) conclusion += NOTE_ECHEC;
    out += "\\RightLabel{" + tt(lettre(t)) + "}\n";
    out += std::string(inference[n.fils.size()]) + "{" + tt(conclusion) + "}\n";
  }
  return out + "\\end{prooftree}\n";
}

// ---- the distinct theorems of a derivation, for the steps and dot forms ----

// Each theorem at its least depth below the roots; the theorems above the
// depth limit are expanded, those at the limit are kept without premisses.
struct graphe {
  std::map<int, long> profondeur;
  std::vector<int> ordre;  // pre-order of first visits, roots first
};

graphe parcourir(const std::vector<int> &racines, const options_arbre &opt) {
  graphe g;
  std::deque<int> file;
  for (int r : racines)
    if (g.profondeur.emplace(r, 0).second) file.push_back(r);
  while (!file.empty()) {
    int t = file.front();
    file.pop_front();
    long d = g.profondeur[t];
    if (!sous_limite(d, opt)) continue;
    for (int p : premisses_de(t))
      if (g.profondeur.emplace(p, d + 1).second) file.push_back(p);
  }
  std::set<int> vu;
  std::vector<int> pile_t(racines.rbegin(), racines.rend());
  while (!pile_t.empty()) {
    int t = pile_t.back();
    pile_t.pop_back();
    if (!vu.insert(t).second) continue;
    g.ordre.push_back(t);
    if (!sous_limite(g.profondeur[t], opt)) continue;
    std::vector<int> p = premisses_de(t);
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

std::string etapes(int racine, const options_arbre &opt) {
  graphe g = parcourir({racine}, opt);
  // Post-order of the same walk: every premiss gets its step before the
  // theorem that uses it (a cycle of overwritten slots excepted).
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
    if (!developpe(g, t, opt)) continue;
    std::vector<int> p = premisses_de(t);
    for (size_t j = p.size(); j-- > 0;) pile_t.push_back({p[j], false});
  }
  struct rangee {
    std::string etape, theoreme, premisses, regle, equation;
  };
  std::vector<rangee> table{{"etape", "theoreme", "premisses", "regle", "equation"}};
  for (int t : rang) {
    rangee r{std::to_string(numero[t]), std::to_string(t), "", "", ""};
    if (hors_table(t) || vide(t)) {
      r.equation = hors_table(t) ? "hors table" : "vide";
    } else {
      std::vector<int> p = premisses_de(t);
      if (!p.empty() && !developpe(g, t, opt)) {
        r.premisses = "...";
      } else {
        for (size_t j = 0; j < p.size(); j++) {
          if (j) r.premisses += ' ';
          r.premisses += std::to_string(numero[p[j]]);
        }
      }
      r.regle = lettre(t);
      r.equation = equation(t);
      if (echouee(t)) r.equation += NOTE_ECHEC;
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
  std::string out;
  for (size_t i = 0; i < table.size(); i++) {
    const rangee &r = table[i];
    bool tete = i == 0;
    std::string s = colonne(r.etape, l[0], !tete) + "  " + colonne(r.theoreme, l[1], !tete) + "  " +
                    colonne(r.premisses, l[2], false) + "  " + colonne(r.regle, l[3], false) +
                    "  " + r.equation;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out += s + '\n';
  }
  return out;
}

// ---- Graphviz ----

std::string dot(const std::vector<int> &racines, const options_arbre &opt) {
  graphe g = parcourir(racines, opt);
  std::string out =
      "digraph preuve {\n"
      "  graph [ordering=out];\n"
      "  node [shape=box, fontname=\"Courier\"];\n";
  for (int t : g.ordre) {
    std::string id = std::to_string(t);
    std::string etiquette, style;
    std::vector<int> p = premisses_de(t);
    if (hors_table(t) || vide(t)) {
      etiquette = dot_chaine(id + (hors_table(t) ? ": hors table" : ": vide"), "");
      style = ", style=dotted";
    } else {
      etiquette = dot_chaine(id + ": " + lettre(t) + "\\n", equation(t));
      if (echouee(t))
        style = ", color=red, fontcolor=red";
      else if (p.empty())
        style = ", style=rounded";
      else if (!developpe(g, t, opt))
        style = ", style=dashed";
    }
    out += "  " + id + " [label=" + etiquette + style + "];\n";
    if (!developpe(g, t, opt)) continue;
    for (int q : p) out += "  " + id + " -> " + std::to_string(q) + ";\n";
  }
  return out + "}\n";
}

}  // namespace

bool dessiner(const std::vector<int> &racines, const options_arbre &opt, std::string &out) {
  equations.clear();
  format_courant = opt.format;
  tailles.clear();
  total = 0;
  trop_grand = false;
  out.clear();
  if (opt.format == format_arbre::dot) {
    out = dot(racines, opt);
  } else {
    for (size_t i = 0; i < racines.size(); i++) {
      if (i) out += '\n';
      switch (opt.format) {
        case format_arbre::texte: out += texte(racines[i], opt); break;
        case format_arbre::etapes: out += etapes(racines[i], opt); break;
        case format_arbre::latex: out += latex(racines[i], opt); break;
        case format_arbre::dot: break;
      }
    }
  }
  if (trop_grand) out.clear();
  return !trop_grand;
}
