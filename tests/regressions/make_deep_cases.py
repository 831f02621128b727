#!/usr/bin/env python3
"""Writes the regression cases that feed a million nested operators.

Their inputs are a megabyte each, so they are written by this script, with
the reasoning that gives each expected output beside it.  Run it from any
folder; it rewrites the regr-deep-* cases under eqprover/ and demcheck/
(or writes them into the folder given as argument).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from casegen import NUL, PROVER_BANNER as BANNER, output_folder, write_case  # noqa: E402

HERE = output_folder(os.path.dirname(os.path.abspath(__file__)))
MILLION = 1000000
TOO_DEEP = "Erreur: expression trop profonde, lue comme I\n"
OVERFLOW = "Debordement de la table des expressions\n"


def case(family, name, inp, out, status=0):
    write_case(os.path.join(HERE, family, name), inp, out, status)


# A million '-' for `r`, then the end of the input.  The reader recurses
# once per '-' up to its bound B (200000 levels in a native build, 4000 in
# a WebAssembly one; the outcome is the same): the frames at depths 0 to B
# each read one '-', and the first operand of the frame at depth B is at
# depth B + 1, past the bound: message, and the rest of that sub-expression
# (the other '-', then as many end-of-input atoms as it takes) is skipped
# without recursion and reads as I.  The second operand of the same frame
# is past the bound too: message again, and at the end of the input it
# skips one atom.  Every shallower frame reads its second operand at the
# end of the input, the atom 0xFF.  Building the spine then needs B + 1
# nodes, all different, and the node table holds 1500: the 1501st
# overflows, the (empty) theorem table is listed and the prover ends with
# status 255.
case("eqprover", "regr-deep-reduce", "r" + "-" * MILLION,
     BANNER + TOO_DEEP * 2 + OVERFLOW, status=255)

# The same million '-' as the left side of an axiom, after a theorem that
# holds atoms only (no node).  Entry of theorem 2 prints it (option 0x0004);
# the deep side ends as above, the overflow lists theorem 2 and ends with
# status 255.  The newline after the '-' is skipped with the sub-expression.
TH2 = "d 2: A = K S -> K%s = S%s.\n" % (NUL, NUL)
case("eqprover", "regr-deep-axiom",
     "d 2 A = K S\nd 1 A =" + "-" * MILLION + "\n",
     BANNER + TH2 + TOO_DEEP * 2 + OVERFLOW + TH2, status=255)

# A million '!' in an equation: the equation reader recurses once per '!'
# through the first premiss; past its bound (200000 levels, 4000 in a
# WebAssembly build) it reports, and each frame gives up without reading
# the second equation.  Theorem 1 stays empty and is
# printed so, the rest of the line is dropped, and the prover goes on with
# the next lines; the message makes the exit status 1.
case("eqprover", "regr-deep-equation",
     "d 1 A " + "!" * MILLION + "=KS\nd 2 A = K S\nt 2\nq\n",
     BANNER + "Erreur: equation trop profonde\n" + "d 1: 0x00 -> (vide).\n" + TH2 + TH2,
     status=1)

# A million '-' for the evaluator: the prompt, then the reader passes its
# bound of nested calls (200000, 4000 in a WebAssembly build), writes the
# message and ends with status 1 (both builds, as demcheck/programs says).
case("demcheck", "regr-deep-minus", "-" * MILLION, "\n? Nesting too deep\n", status=1)
