// eqtree unit tests: slots that a replay cannot make (a premiss that is
// empty or outside the table, a chain as long as the table), and the replay
// itself.
#include "eqtree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "eqprover.h"

namespace {

const int X = atome('x');

// Slot t as rule r with premisses p, stating x = x.
void poser_brut(int t, char r, std::initializer_list<int> p) {
  s_theoreme th{};
  th.regle = r;
  th.n_premisses = static_cast<signed char>(p.size());
  int i = 1;
  for (int q : p) th.premisses[i++] = static_cast<int16_t>(q);
  th.gauche = th.droite = static_cast<int16_t>(X);
  poser(t, th);
}

std::string dessin(int t, format_arbre f, bool ascii = false) {
  options_arbre opt;
  opt.format = f;
  opt.ascii = ascii;
  std::string out;
  EXPECT_TRUE(dessiner({t}, opt, out));
  return out;
}

// A premiss that names an empty slot or no slot at all is drawn as such, in
// every format, and the theorems around it are still drawn.
TEST(Eqtree, PremissEmptyOrOutsideTheTable) {
  init();
  poser_brut(1, 'A', {});
  poser_brut(2, 'a', {7, 3000});
  poser_brut(3, 't', {1, 2});
  EXPECT_EQ(dessin(3, format_arbre::texte, true),
            "3: t 1 2 -> x = x\n"
            "|-- 1: A -> x = x\n"
            "`-- 2: a 7 3000 -> x = x\n"
            "    |-- 7: vide\n"
            "    `-- 3000: hors table\n");
  EXPECT_EQ(dessin(3, format_arbre::etapes),
            "etape  theoreme  premisses  regle  equation\n"
            "    1         1             A      x = x\n"
            "    2         7                    vide\n"
            "    3      3000                    hors table\n"
            "    4         2  2 3        a      x = x\n"
            "    5         3  1 4        t      x = x\n");
  std::string dot = dessin(3, format_arbre::dot);
  EXPECT_NE(dot.find("  7 [label=\"7: vide\", style=dotted];\n"), std::string::npos) << dot;
  EXPECT_NE(dot.find("  3000 [label=\"3000: hors table\", style=dotted];\n"), std::string::npos);
  EXPECT_NE(dot.find("  2 -> 7;\n  2 -> 3000;\n"), std::string::npos);
  std::string tex = dessin(3, format_arbre::latex);
  EXPECT_NE(tex.find("\\AxiomC{\\texttt{7: vide}}\n\\AxiomC{\\texttt{3000: hors table}}\n"
                     "\\RightLabel{\\texttt{a}}\n\\BinaryInfC{\\texttt{2: x = x}}\n"),
            std::string::npos)
      << tex;
}

// A chain through the whole table is walked without recursion: every
// theorem is drawn, the deepest 2999 levels down.
TEST(Eqtree, ChainAsLongAsTheTable) {
  init();
  poser_brut(0, 'A', {});
  for (int t = 1; t < N_THEOREMES; t++) poser_brut(t, 's', {t - 1});
  std::string text = dessin(N_THEOREMES - 1, format_arbre::texte, true);
  std::string last = std::string(4 * (N_THEOREMES - 2), ' ') + "`-- 0: A -> x = x\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  std::string tex = dessin(N_THEOREMES - 1, format_arbre::latex);
  std::string axiome = "\\begin{prooftree}\n\\AxiomC{}\n\\RightLabel{\\texttt{A}}\n";
  std::string fin =
      "\\RightLabel{\\texttt{s}}\n\\UnaryInfC{\\texttt{2999: x = x}}\n\\end{prooftree}\n";
  EXPECT_EQ(tex.substr(0, axiome.size()), axiome);
  ASSERT_GE(tex.size(), fin.size());
  EXPECT_EQ(tex.substr(tex.size() - fin.size()), fin);
  std::string steps = dessin(N_THEOREMES - 1, format_arbre::etapes);
  EXPECT_NE(steps.find("\n 3000      2999  2999       s      x = x\n"), std::string::npos);
}

// A LaTeX equation longer than a TeX source line is broken into lines of
// about a thousand bytes, each ended by a comment sign: joined again they
// give the unbroken text, no line begins with a blank (TeX would drop it),
// and no escape is cut.  The left side of theorem 1 ends where the blank
// before "=" would begin a line, the one of theorem 2 is all escapes.
TEST(Eqtree, LatexLongEquationsBrokenIntoLines) {
  init();
  for (int t : {1, 2}) {
    int a = t == 1 ? X : atome('%');
    int gauche = a;
    for (int i = 0; i < (t == 1 ? 498 : 600); i++) gauche = ap(a, gauche);
    s_theoreme th{};
    th.regle = 'A';
    th.gauche = static_cast<int16_t>(gauche);
    th.droite = static_cast<int16_t>(a);
    poser(t, th);
    std::string tex = dessin(t, format_arbre::latex);
    std::string joint;
    size_t plus_longue = 0;
    for (size_t i = 0; i < tex.size();) {
      size_t fin = tex.find('\n', i);
      ASSERT_NE(fin, std::string::npos);
      std::string l = tex.substr(i, fin - i);
      EXPECT_FALSE(!l.empty() && l[0] == ' ') << "theorem " << t << ": " << l.substr(0, 40);
      plus_longue = std::max(plus_longue, l.size());
      if (!l.empty() && l.back() == '%')
        joint += l.substr(0, l.size() - 1);
      else
        joint += l + '\n';
      i = fin + 1;
    }
    std::string e = forme_prefixe(gauche) + " = " + forme_prefixe(a);
    std::string attendu = std::to_string(t) + ": " + e;
    if (t == 2) {
      attendu.clear();
      for (char c : std::to_string(t) + ": " + e)
        attendu += c == '%' ? std::string("\\%") : std::string(1, c);
    }
    EXPECT_NE(joint.find("\\UnaryInfC{\\texttt{" + attendu + "}}\n"), std::string::npos)
        << "theorem " << t;
    EXPECT_LE(plus_longue, 1030u) << "theorem " << t;
    EXPECT_GE(tex.size(), joint.size() + 2) << "theorem " << t << " was not broken";
  }
}

// The replay runs the file's commands, writes nothing of the prover's on
// the standard output and leaves no map file in the folder.
TEST(Eqtree, ReplayIsSilentAndLeavesNoMap) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("eqtree-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path garde = fs::current_path();
  fs::current_path(dir);
  std::ofstream("list") << "d 4 A = x x\nd 5 s 4\nt 5\n";
  std::string erreur;
  testing::internal::CaptureStdout();
  bool ok = rejouer("list", erreur);
  std::string imprime = testing::internal::GetCapturedStdout();
  bool carte = fs::exists("eqp.map");
  fs::current_path(garde);
  fs::remove_all(dir);
  ASSERT_TRUE(ok) << erreur;
  EXPECT_EQ(imprime, "");
  EXPECT_FALSE(carte);
  EXPECT_TRUE(valide(5));
  EXPECT_EQ(dessin(5, format_arbre::texte, true), "5: s 4 -> x = x\n`-- 4: A -> x = x\n");
}

}  // namespace
