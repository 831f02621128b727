#!/usr/bin/env python3
"""Writes the evaluator's cases whose expected output is too long to write by hand.

Run it from any folder; it rewrites the cases below under transcripts/ (or
writes them into the folder given as argument). The reasoning that gives
each expected output is beside the code that writes it.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from casegen import output_folder, write_case  # noqa: E402

HERE = output_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "transcripts"))

# Sixteen copies of -\-00 before x: T0 = x and Tk = -W T(k-1), with W the
# abstraction \-0 0. The demonstration and its left side (a term is its own
# left side) print as written, "-\-0 0 " sixteen times and "x ". The right
# side contracts every redex in one parallel step, the argument first:
# R(T0) = x and R(Tk) = subst(0, -0 0, R(T(k-1))) = -R(T(k-1)) R(T(k-1)), the
# doubling Dk. It has 2^16 leaves x and 2^16 - 1 dashes: 196607 bytes, and
# the whole run writes 196849, every node of the tree printed.
def doubling(k):
    return "x " if k == 0 else "-" + doubling(k - 1) * 2


def shared_term_whole():
    term = "-\\-0 0 " * 16 + "x "
    inp = "-\\-00" * 16 + "x\n.\n"
    out = "\n? " + " " + term + " : " + term + " = " + doubling(16) + " " + "\n? "
    assert len(out) == 196849
    folder = os.path.join(HERE, "print-shared-whole")
    write_case(folder, inp, out)
    with open(os.path.join(folder, "programs"), "w") as f:
        f.write("demcheck demcheck0\n")


shared_term_whole()
