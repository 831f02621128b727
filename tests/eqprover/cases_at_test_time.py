#!/usr/bin/env python3
"""The prover's cases whose input or output is too big to commit.

Usage: cases_at_test_time.py PROGRAM

Each case is made here, with the reasoning that gives its expected output
beside it, written into a scratch folder and run by the transcript runner.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from casegen import NUL, PROVER_BANNER as BANNER, run_at_test_time  # noqa: E402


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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return run_at_test_time(sys.argv[1], [shared_term_reduced()])


if __name__ == "__main__":
    sys.exit(main())
