// Escapes of the formats, the names of the rules, and the walk over the
// distinct theorems of a derivation.
#include <deque>
#include <set>

#include "dessin.h"

namespace dessin {

namespace {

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

}  // namespace

void echapper(echappement e, unsigned char c, std::string &r) {
  switch (e) {
    case echappement::aucun: r += static_cast<char>(c); break;
    case echappement::dot: echapper_dot(c, r); break;
    case echappement::latex: echapper_latex(c, r); break;
    case echappement::svg: echapper_svg(c, r); break;
  }
}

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

}  // namespace dessin
