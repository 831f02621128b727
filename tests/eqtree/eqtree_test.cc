// eqtree unit tests: the prover's replay entry (its sink, its record of
// theorems, no file written, the overflow as a value), and drawings of
// records that a replay cannot make (a premiss that is empty or outside the
// table, a chain as long as the table, equations longer than a TeX line).
#include "eqtree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const int X = atome('x');

// A replay's record written by hand: each write names its premisses by
// slot, and takes as sources the writes that hold them now.
struct fabrique {
  relecture r;
  fabrique() { r.dernier.assign(N_THEOREMES, -1); }
  int ap(int f, int a) {
    r.noeuds.push_back({static_cast<int16_t>(f), static_cast<int16_t>(a)});
    return static_cast<int>(r.noeuds.size()) - 1;
  }
  void poser(int t, char regle, std::initializer_list<int> p, int g = X, int d = X) {
    ecriture e{t, regle, static_cast<int>(p.size()), {-1, -1, -1}, g, d, -1, {-1, -1, -1}};
    int i = 0;
    for (int q : p) {
      e.premisses[i] = q;
      e.sources[i++] = dans_table(q) ? r.dernier[q] : -1;
    }
    r.dernier[t] = static_cast<int>(r.ecritures.size());
    r.ecritures.push_back(e);
  }
};

std::string dessin(const relecture &r, int t, format_arbre f, bool ascii = false) {
  options_arbre opt;
  opt.format = f;
  opt.ascii = ascii;
  opt.forme = notation::prefixe;
  std::string out;
  EXPECT_TRUE(dessiner(r, {t}, opt, out));
  return out;
}

// A premiss that names an empty slot or no slot at all is drawn as such, in
// every format, and the theorems around it are still drawn.
TEST(Eqtree, PremissEmptyOrOutsideTheTable) {
  fabrique b;
  b.poser(1, 'A', {});
  b.poser(2, 'a', {7, 3000});
  b.poser(3, 't', {1, 2});
  EXPECT_EQ(dessin(b.r, 3, format_arbre::texte, true),
            "3: t 1 2 -> x = x\n"
            "|-- 1: A -> x = x\n"
            "`-- 2: a 7 3000 -> x = x\n"
            "    |-- 7: vide\n"
            "    `-- 3000: hors table\n");
  EXPECT_EQ(dessin(b.r, 3, format_arbre::etapes),
            "etape  theoreme  premisses  regle  equation\n"
            "    1         1             A      x = x\n"
            "    2         7                    vide\n"
            "    3      3000                    hors table\n"
            "    4         2  2 3        a      x = x\n"
            "    5         3  1 4        t      x = x\n"
            "A: axiom, a: congruence, t: transitivity\n");
  std::string dot = dessin(b.r, 3, format_arbre::dot);
  EXPECT_NE(dot.find("  7 [label=\"7: vide\", style=dotted, color=red, fontcolor=red];\n"),
            std::string::npos)
      << dot;
  EXPECT_NE(
      dot.find("  3000 [label=\"3000: hors table\", style=dotted, color=red, fontcolor=red];\n"),
      std::string::npos);
  EXPECT_NE(dot.find("  7 -> 2 [label=\"1\"];\n  3000 -> 2 [label=\"2\"];\n"), std::string::npos);
  std::string tex = dessin(b.r, 3, format_arbre::latex);
  EXPECT_NE(tex.find("\\AxiomC{\\texttt{7: vide}}\n\\AxiomC{\\texttt{3000: hors table}}\n"
                     "\\RightLabel{\\scriptsize congruence}\n\\BinaryInfC{\\texttt{2: x = x}}\n"),
            std::string::npos)
      << tex;
  std::vector<std::string> f = defauts(b.r, {3}, options_arbre{});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], "the derivation of 3 holds an empty slot as a premiss: 7");
  EXPECT_EQ(f[1], "the derivation of 3 holds a premiss outside the table: 3000");
}

// A chain through the whole table is walked without recursion: every
// theorem is drawn, the deepest 2999 levels down.
TEST(Eqtree, ChainAsLongAsTheTable) {
  fabrique b;
  b.poser(0, 'A', {});
  for (int t = 1; t < N_THEOREMES; t++) b.poser(t, 's', {t - 1});
  std::string text = dessin(b.r, N_THEOREMES - 1, format_arbre::texte, true);
  std::string last = std::string(4 * (N_THEOREMES - 2), ' ') + "`-- 0: A -> x = x\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  // In LaTeX the chain is cut into lemmas of at most 25 inferences, the
  // deepest first, each citing the one before.
  std::string tex = dessin(b.r, N_THEOREMES - 1, format_arbre::latex);
  std::string axiome =
      "\\noindent Lemme 1 (theoreme 24):\n\\begin{prooftree}\n\\AxiomC{}\n"
      "\\RightLabel{\\scriptsize axiom}\n\\UnaryInfC{\\texttt{0: x = x}}\n";
  std::string fin =
      "\\RightLabel{\\scriptsize symmetry}\n\\UnaryInfC{\\texttt{2999: x = x}}\n\\end{prooftree}\n";
  EXPECT_EQ(tex.substr(0, axiome.size()), axiome);
  ASSERT_GE(tex.size(), fin.size());
  EXPECT_EQ(tex.substr(tex.size() - fin.size()), fin);
  int inferences = 0, plus = 0, arbres = 0;
  for (size_t i = 0; (i = tex.find('\n', i)) != std::string::npos; i++) {
    if (tex.compare(i + 1, 8, "\\UnaryIn") == 0) inferences++;
    if (tex.compare(i + 1, 15, "\\end{prooftree}") == 0) {
      plus = std::max(plus, inferences);
      inferences = 0;
      arbres++;
    }
  }
  EXPECT_EQ(plus, 25);
  EXPECT_EQ(arbres, 125);  // 0 to 24, then 24 more above each citation: 1 + 2975 / 24
  std::string steps = dessin(b.r, N_THEOREMES - 1, format_arbre::etapes);
  EXPECT_NE(steps.find("\n 3000      2999  2999       s      x = x\n"), std::string::npos);
}

// A LaTeX equation longer than a TeX source line is broken into lines of
// about a thousand bytes, each ended by a comment sign: joined again they
// give the unbroken text, no line begins with a blank (TeX would drop it),
// and no escape is cut.  Wider than the page, the equation is written on
// two lines of a tabular.  The left side of theorem 1 ends where the blank
// after it would begin a line, the one of theorem 2 is all escapes.
TEST(Eqtree, LatexLongEquationsBrokenIntoLines) {
  for (int t : {1, 2}) {
    fabrique b;
    int a = t == 1 ? X : atome('%');
    int gauche = a;
    std::string prefixe(1, static_cast<char>(a & 0xFF));
    for (int i = 0; i < (t == 1 ? 498 : 600); i++) {
      prefixe = "-" + std::string(1, static_cast<char>(a & 0xFF)) + prefixe;
      gauche = b.ap(a, gauche);
    }
    b.poser(t, 'A', {}, gauche, a);
    std::string tex = dessin(b.r, t, format_arbre::latex);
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
    std::string gauche_tex, droite_tex = a == X ? "x" : "\\%";
    for (char c : std::to_string(t) + ": " + prefixe)
      gauche_tex += c == '%' ? std::string("\\%") : std::string(1, c);
    EXPECT_NE(joint.find("\\UnaryInfC{\\begin{tabular}{@{}c@{}}\\texttt{" + gauche_tex +
                         "}\\\\\\texttt{= " + droite_tex + "}\\end{tabular}}\n"),
              std::string::npos)
        << "theorem " << t;
    EXPECT_LE(plus_longue, 1030u) << "theorem " << t;
    EXPECT_GE(tex.size(), joint.size() + 2) << "theorem " << t << " was not broken";
  }
}

// Every byte of a drawing counts against its limit, whatever made it: a
// side too large on the right as on the left, the text tree's indentation
// (fifteen copies of a chain through the table take 270 MB, twelve 216 MB),
// and each theorem as often as it is asked.
TEST(Eqtree, LimitCountsEveryByte) {
  fabrique b;
  int grand = X;
  for (int i = 0; i < 29; i++) grand = b.ap(grand, grand);  // 2^30 bytes in prefix form
  b.poser(1, 'A', {}, X, grand);
  b.poser(2, 'A', {}, grand, X);
  options_arbre opt;
  std::string out = "old";
  for (format_arbre f :
       {format_arbre::texte, format_arbre::etapes, format_arbre::dot, format_arbre::latex}) {
    opt.format = f;
    EXPECT_FALSE(dessiner(b.r, {1}, opt, out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(dessiner(b.r, {2}, opt, out));
  }
  fabrique c;
  c.poser(0, 'A', {});
  for (int t = 1; t < N_THEOREMES; t++) c.poser(t, 's', {t - 1});
  opt.format = format_arbre::texte;
  opt.ascii = true;  // a line at depth k has 4k bytes of indentation
  EXPECT_TRUE(dessiner(c.r, std::vector<int>(12, N_THEOREMES - 1), opt, out));
  EXPECT_EQ(out.size(), 12 * 18057775u + 11);
  EXPECT_FALSE(dessiner(c.r, std::vector<int>(15, N_THEOREMES - 1), opt, out));
}

// The replay entry: what the prover prints goes into the sink, byte for
// byte as eqprover prints it after its banner; no file is written (neither
// the save nor the map); every write of a slot is recorded in order, a copy
// with the slot it read, each premiss with the write that held it then.
TEST(Replay, SinkRecordAndNoFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("eqtree-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path garde = fs::current_path();
  fs::current_path(dir);
  sortie_texte sortie;
  relecture r;
  bool ok = rejouer_octets("d 4 A = x x\nd 5 s 4\nt 5\n> 6\nd 4 A = y y\ns list\nq\nd 7 s 4\n",
                           &sortie, r);
  bool fichiers = !fs::is_empty(dir);
  fs::current_path(garde);
  fs::remove_all(dir);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(fichiers);
  static const char attendu[] =
      "d 4: A = x x -> x\0 = x\0.\n"  // d prints the theorem, t shows it; the copy is quiet
      "d 5: s 4 -> x = x ; x\0 = x\0.\n"
      "d 5: s 4 -> x = x ; x\0 = x\0.\n"
      "d 4: A = y y -> y\0 = y\0.\n";
  EXPECT_EQ(sortie.texte, std::string(attendu, sizeof attendu - 1));
  EXPECT_FALSE(r.debordement);
  ASSERT_EQ(r.ecritures.size(), 4u);  // 4, 5, the copy into 6, 4 again; q ends before 7
  const ecriture &copie = r.ecritures[2];
  EXPECT_EQ(copie.slot, 6);
  EXPECT_EQ(copie.copie_de, 5);
  EXPECT_EQ(copie.regle, 's');
  EXPECT_EQ(copie.premisses[0], 4);
  EXPECT_EQ(copie.sources[0], 0);  // the first theorem 4, not the one that replaced it
  EXPECT_EQ(r.dernier[4], 3);
  EXPECT_EQ(r.dernier[7], -1);
}

// The replay's input is its keyboard, as the standard input of eqprover:
// the end of a file loaded by l comes back to the rest of it.
TEST(Replay, LoadComesBackToTheInput) {
  namespace fs = std::filesystem;
  fs::path f = fs::temp_directory_path() / ("eqtree-load-" + std::to_string(getpid()));
  {
    FILE *o = fopen(f.c_str(), "w");
    ASSERT_NE(o, nullptr);
    fputs("d 2 A = x x\n", o);
    fclose(o);
  }
  relecture r;
  ASSERT_TRUE(rejouer_octets("l " + f.string() + "\nd 3 s 2\n", nullptr, r));
  fs::remove(f);
  EXPECT_GE(r.dernier[2], 0);
  EXPECT_GE(r.dernier[3], 0);
}

// A command file that loads itself makes theorems for ever: the record stops
// the replay at its limit, the writes up to it kept, and says why.
TEST(Replay, RecordLimitStopsAFileThatLoadsItself) {
  namespace fs = std::filesystem;
  fs::path f = fs::temp_directory_path() / ("eqtree-self-" + std::to_string(getpid()));
  {
    FILE *o = fopen(f.c_str(), "w");
    ASSERT_NE(o, nullptr);
    fprintf(o, "d 1 A = x x\nl %s\nd 2 s 1\n", f.c_str());
    fclose(o);
  }
  relecture r;
  ASSERT_TRUE(rejouer_octets("l " + f.string() + "\n", nullptr, r, 1000));
  fs::remove(f);
  EXPECT_TRUE(r.trop_longue);
  EXPECT_FALSE(r.debordement);
  EXPECT_EQ(r.ecritures.size(), 1000u);
  // The limit is the replay's own: the next replay records as many as it makes.
  ASSERT_TRUE(rejouer_octets("d 1 A = x x\nd 2 s 1\n", nullptr, r, 2));
  EXPECT_FALSE(r.trop_longue);
  EXPECT_EQ(r.ecritures.size(), 2u);
}

// A silent replay formats nothing: thirty doubling axioms, whose last side
// prints as 2^31 bytes, take no time; the overflow of the expression table
// is a value, with what the prover printed up to it.
TEST(Replay, SilentAndOverflow) {
  std::string doublage = "F 70\nd 1 A = x x\n";
  for (int t = 2; t <= 30; t++)
    doublage += "d " + std::to_string(t) + " A = -<" + std::to_string(t - 1) + "<" +
                std::to_string(t - 1) + " x\n";
  relecture r;
  ASSERT_TRUE(rejouer_octets(doublage, nullptr, r));
  EXPECT_EQ(r.dernier[30], 29);
  // Every option bit that prints, a reduction, a failed open: nothing on
  // the standard output or the standard error.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(rejouer_octets("F FFFF\nd 1 A = x x\nd 2 A = K K\nr --Kxx\nl /nonexistent/list\nq\n",
                             nullptr, r));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(r.echecs);
  // Sharing off: each line makes one node, the 1501st line one too many.
  std::string plein = "F 0\n";
  for (int i = 0; i <= N_PAIRES; i++) plein += "d 1 A = -xx x\n";
  sortie_texte sortie;
  ASSERT_TRUE(rejouer_octets(plein + "d 2 A = x x\n", &sortie, r));
  EXPECT_TRUE(r.debordement);
  static const char attendu[] =
      "Debordement de la table des expressions\n"
      "d 1: A = -xx x -> (x\0 x\0) = x\0.\n";
  EXPECT_EQ(sortie.texte, std::string(attendu, sizeof attendu - 1));
  EXPECT_EQ(r.ecritures.size(), static_cast<size_t>(N_PAIRES));
  EXPECT_EQ(r.dernier[2], -1);  // the replay ended at the overflow
}

// A trace header "tr FILE(LINE) " as the transcript runner masks it:
// "tr @(@) ".
std::string masquer(const std::string &s) {
  std::string r;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i + 3;
    if (s.compare(i, 3, "tr ") == 0) {
      while (j < s.size() && s[j] != '(' && s[j] != ')' &&
             !isspace(static_cast<unsigned char>(s[j])))
        j++;
      size_t k = j + 1;
      while (k < s.size() && isdigit(static_cast<unsigned char>(s[k]))) k++;
      if (j > i + 3 && j < s.size() && s[j] == '(' && k > j + 1 && s.compare(k, 2, ") ") == 0) {
        r += "tr @(@) ";
        i = k + 2;
        continue;
      }
    }
    r += s[i++];
  }
  return r;
}

// The sink holds what eqprover prints after its banner, byte for byte:
// every single-run case of the prover's transcripts (expected bytes derived
// from the prover's text) is replayed through the entry, and its sink,
// masked as the runner masks trace headers, is the case's output without the
// banner.  Left out: cases with files or arguments, and those whose output
// comes from what a replay does not do (a save onto a file, the map file).
TEST(Replay, SinkHoldsWhatTheProverPrints) {
  namespace fs = std::filesystem;
  const std::string banniere = "Demonstration de theoremes de logique combinatoire\n";
  int vus = 0;
  for (const auto &cas : fs::directory_iterator(EQPROVER_CASES)) {
    fs::path d = cas.path();
    if (!fs::exists(d / "input") || !fs::exists(d / "output") || fs::exists(d / "args") ||
        fs::exists(d / "files") || fs::exists(d / "stdin-file") || fs::exists(d / "expect"))
      continue;
    auto lire = [](const fs::path &p) {
      std::ifstream f(p, std::ios::binary);
      std::stringstream b;
      b << f.rdbuf();
      return b.str();
    };
    std::string entree = lire(d / "input"), attendu = lire(d / "output");
    if (entree.find("\ns ") != std::string::npos || entree.rfind("s ", 0) == 0) continue;
    for (size_t i; (i = attendu.find("\u2400")) != std::string::npos;)
      attendu.replace(i, 3, 1, '\0');
    ASSERT_EQ(attendu.compare(0, banniere.size(), banniere), 0) << d;
    attendu.erase(0, banniere.size());
    sortie_texte sortie;
    relecture r;
    ASSERT_TRUE(rejouer_octets(entree, &sortie, r));
    EXPECT_EQ(masquer(sortie.texte), attendu) << d;
    vus++;
  }
  EXPECT_GE(vus, 20);
}

}  // namespace
