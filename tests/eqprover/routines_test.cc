// Unit tests of routines: the compiler's limits, names, an undefined
// instruction.
#include <string>

#include "fixture.h"

namespace {

// With 55 letters the closing op 1 lands in slot 55 and the overflow is reported; with 54 it lands
// in slot 54, and trailing blanks add no instruction.
TEST_F(Prover, RoutineCompilerLimits) {
  std::string texte(55, 'X');
  s_instr obj[N_INSTR];
  EXPECT_EQ(ecrit([&] { coder(obj, texte.c_str()); }), "Erreur: debordement routine\n");
  EXPECT_EQ(obj[54].op, 'X');
  EXPECT_EQ(obj[55].op, 1);
  texte.pop_back();
  EXPECT_EQ(ecrit([&] { coder(obj, (texte + "  \t").c_str()); }), "");
  EXPECT_EQ(obj[54].op, 1);
}

// The message holds a raw zero byte, appended as a char because a C string literal would end
// there.
TEST_F(Prover, CallToTheImmediateRoutineBeforeItWasCompiled) {
  int nr = num_routine("appel");
  coder(routines[nr].instr, "<>");
  EXPECT_EQ(routines[nr].instr[0].ar, 0);
  std::string s = ecrit([&] { interp(nr); });
  EXPECT_EQ(s, std::string("Instruction ") + '\0' + " (0x00) non definie dans la routine <>\n");
}

// The two names differ only in their eighth character, so they share one number.
TEST_F(Prover, RoutineNamesAreCutAtSeven) {
  int a = num_routine("abcdefgh");
  EXPECT_EQ(num_routine("abcdefgX"), a);
  EXPECT_EQ(num_routine(""), 0);
  EXPECT_STREQ(routines[a].nom, "abcdefg");
}

}  // namespace
