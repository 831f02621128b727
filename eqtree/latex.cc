// LaTeX: bussproofs proof trees, and the whole document around them.
#include "dessin.h"

namespace dessin {

namespace {

// The two-line form puts the equation in a one-column tabular, broken before the equals sign. It
// is ignored for a slot that is not full, which has an absence message and no sides to split.
void conclusion_latex(contexte &c, int id, bool deux_lignes = false) {
  etat e = c.etat_de(id);
  if (deux_lignes && e == etat::plein) {
    const ecriture &q = c.r.ecritures[id];
    c.ecrire("\\begin{tabular}{@{}c@{}}\\texttt{");
    plume p(c);
    p.texte(c.nom(id) + ": ");
    unsigned long long n = c.taille(q.gauche) + c.taille(q.droite) + 64;
    // Room is asked for before either side is written: sides of 1000 and 936 give n = 2000 and a
    // request of 2031. A refusal returns with the tabular still open, so that text is no usable
    // LaTeX.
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

}  // namespace

void latex(contexte &c, int racine) {
  foret f = planter(c, racine, {3.5, 0.75});
  // Indexed by the number of premisses. Entry 0 is unary too, because a rule without premisses
  // first gets an axiom line, empty or with dots, for the inference to consume.
  static const char *const inference[] = {"\\UnaryInfC", "\\UnaryInfC", "\\BinaryInfC",
                                          "\\TrinaryInfC"};
  // Cited lemmas come before the trees that cite them, so the theorem's own tree, index 0 and
  // numbered 0, comes last.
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
        // Pushed in reverse so that the leftmost premiss is popped and written first; bussproofs
        // takes the premisses of an inference in the order they were written.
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
        // \noLine suppresses the rule line, so the equation sits under the lemma's name without
        // looking like an inference.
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
      // The label applies to the next inference only, so it must precede it.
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
void document_latex(contexte &c, bool debut) {
  c.ecrire(debut ? "\\documentclass[10pt]{article}\n"
                   "\\usepackage[a4paper,margin=15mm]{geometry}\n"
                   "\\usepackage{bussproofs}\n"
                   "\\begin{document}\n"
                 : "\\end{document}\n");
}

}  // namespace dessin
