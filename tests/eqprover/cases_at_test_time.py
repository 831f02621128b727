#!/usr/bin/env python3
"""The prover's cases whose input or output is too big to commit.

Usage: cases_at_test_time.py PROGRAM

Each case is made here, with the reasoning that gives its expected output
beside it, written into a scratch folder and run by the transcript runner.
The deep cases hold for the native builds, whose readers nest 200000
levels (a WebAssembly build stops at 4000: its cases are the committed
ones).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from casegen import NUL, PROVER_BANNER as BANNER, run_at_test_time  # noqa: E402

MAX_NESTING = 200000
TOO_DEEP = "Erreur: expression trop profonde, lue comme I\n"
OVERFLOW = "Debordement de la table des expressions\n"


def shared_term_reduced():
    # The axiom x = x in slot 1, shown and pushed; then twenty times c of
    # -<0<0 (the application of the top theorem's left side to itself),
    # each result pushed.  E1 = x x, E(k) = E(k-1) E(k-1): twenty nodes,
    # standing for a tree of 2^21 - 1 nodes.
    #
    # c of E1: no theorem E1 = E1; the atoms give 1 and 1, and their
    # congruence is 501 = a 1 1.  c of E(k), k >= 2: the search for
    # E(k) = E(k) finds nothing; constr of E(k-1) does not see P(k-1),
    # made last (the search stops below the slot filled last), and builds
    # Q(k) = a P(k-2) P(k-2) (Q(2) = a 1 1, from the atoms); the second
    # constr of E(k-1) then finds P(k-1), and P(k) = a Q(k) P(k-1).  So
    # P(1) = 501, Q(k) = 498 + 2k and P(k) = 499 + 2k for k >= 2: P(20)
    # is 539, each printed as c makes it.
    #
    # r <0 reduces E20, the left side of 539: every E(k), k >= 2, is an
    # application whose function part is no atom and has no K or S head,
    # the general case: both parts (the same E(k-1)) reduced, and their
    # congruence.  E1 is x applied to the atom x: constr(x) = 1 and the
    # reduction of x is 1, their congruence found as 501.  For k from 2 to
    # 19 the congruence of P(k-1) with itself is found: P(k), the lowest of
    # P(k) and Q(k+1); it is trivial ("pas de reduction").  For E20 the only
    # theorem is P(20) = 539, the slot filled last, which the search does
    # not see: the congruence of 537 with itself is made, 540, and is the
    # result.  About 2^21 reductions, every step but the last found in the
    # table: no bound stops it.
    lines = ["d 1: A = x x -> x%s = x%s.\n" % (NUL, NUL)] * 2
    e_pfr, e_pe = "-xx", "(x%s x%s)" % (NUL, NUL)
    lines.append("d 501: a 1 1 -> %s = %s ; %s = %s.\n" % (e_pfr, e_pfr, e_pe, e_pe))
    for k in range(2, 21):
        e_pfr, e_pe = "-" + e_pfr * 2, "(%s %s)" % (e_pe, e_pe)
        p, q, prev = 499 + 2 * k, 498 + 2 * k, 501 if k == 2 else 497 + 2 * k
        lines.append("d %d: a %d %d -> %s = %s ; %s = %s.\n" % (p, q, prev, e_pfr, e_pfr, e_pe, e_pe))
    lines.append("d 540: a 537 537 -> %s = %s ; %s = %s.\n" % (e_pfr, e_pfr, e_pe, e_pe))
    inp = "d 1 A = x x\nt 1\n'\n" + "c -<0<0\n'\n" * 20 + "r <0\nq\n"
    return ("shared-term-reduced-whole", inp, BANNER + "".join(lines), 0)


def deep_readers():
    out = []
    # 100000 nested abstractions \x-E x around f: the innermost reads -fx,
    # the node f x, and abstracts x out of it by the eta step (x is the
    # argument and does not occur in f): f.  Each level out reads -f x
    # again, the same node, and gives f again.  The reader goes 200000
    # levels deep (a backslash and a '-' per level) and one node is made;
    # c then finds the axiom f = f in slot 1.
    n = 100000
    th1 = "d 1: A = f f -> f%s = f%s.\n" % (NUL, NUL)
    out.append(("abstraction-nested-100000-deep-reads-back-to-its-body",
                "d 1 A = f f\nc " + "\\x-" * n + "f" + "x" * n + "\nq\n",
                BANNER + th1 + th1, 0))
    # 200000 '^x' before = K K: the equation reader goes 200000 levels deep
    # and reads K = K at the bottom.  On the way back each level builds
    # ^ x (one node, shared) and (^ x) applied to the side below (one new
    # node, both sides the same): the 1500 nodes are used up long before
    # the top, the table overflows, the (empty) theorem list is printed and
    # the run ends with status 255.
    out.append(("equation-nested-200000-deep-fills-the-node-table",
                "d 1 A " + "^x" * MAX_NESTING + "= K K\nq\n", BANNER + OVERFLOW, 255))
    # 200001 '-', then \x-xx%z<1, then 200000 y for r.  The frames at depths
    # 0 to 200000 each read one '-'; the first part of the deepest frame is
    # at depth 200001, past the bound: the message, and the rest of that
    # sub-expression (\x-xx: the backslash takes its variable, '-' two
    # atoms) is skipped without recursion and reads as I.  Its second part
    # is past the bound too: the message again, and the skip meets "%z",
    # which is no form ("Erreur syntaxique"), then "<1", a whole
    # expression.  The 200000 frames above each take a y as their second
    # part.  Building the spine needs 200001 new nodes: the table of 1500
    # overflows, the empty theorem list is printed and the run ends with
    # status 255.
    out.append(("expression-too-deep-skipped-whole",
                "r " + "-" * (MAX_NESTING + 1) + "\\x-xx%z<1" + "y" * MAX_NESTING + "\n",
                BANNER + TOO_DEEP * 2 + "Erreur syntaxique\n" + OVERFLOW, 255))
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return run_at_test_time(sys.argv[1], [shared_term_reduced()] + deep_readers())


if __name__ == "__main__":
    sys.exit(main())
