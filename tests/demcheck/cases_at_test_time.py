#!/usr/bin/env python3
"""The evaluator's cases nested too deep to commit.

Usage: cases_at_test_time.py PROGRAM

Each case is made here, with the reasoning that gives its expected output
beside it, written into a scratch folder and run by the transcript runner.
They hold for the native builds, whose bound on nested calls is 200000
(a WebAssembly build stops at 4000: its cases are the committed ones).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from casegen import run_at_test_time  # noqa: E402

MAX_DEPTH = 200000
PROMPT = "\n? "


def cases():
    out = []
    # N times '<' before the symbol K, then the end mark: each '<' reads
    # one demonstration (one nested call of the reader) and takes its left
    # side; the left side of a symbol is the symbol, so every level gives K
    # and no node is made.  The result line shows K, its left side K and
    # its right side K; the end mark then ends the run with status 0.  4001
    # levels is one past the WebAssembly bound, 199999 one below the native
    # one (the outermost call of the reader is the first level).
    for n in (4001, MAX_DEPTH - 1):
        out.append(("left-side-%d-deep" % n, "<" * n + "K .\n",
                    PROMPT + " K  : K  = K  " + PROMPT, 0))
    # One past the bound: the reader's call at depth 200001 writes the
    # message and ends the run with status 1.
    out.append(("left-side-past-the-bound", "<" * (MAX_DEPTH + 1) + "K .\n",
                PROMPT + "Nesting too deep\n", 1))
    # 100000 '-' and nothing more: the reader nests 100000 levels, each
    # waiting for its two parts, and meets the end of the input, which ends
    # the run (status 0) after the prompt.
    out.append(("applications-100000-deep-then-the-end", "-" * 100000, PROMPT, 0))
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return run_at_test_time(sys.argv[1], cases())


if __name__ == "__main__":
    sys.exit(main())
