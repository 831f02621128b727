#!/usr/bin/env python3
"""The examples of docs/eqcheck.md are what the programs print.

Usage: check_guide.py EQPROVER EQCHECK

Every command line "$ ..." of the guide's indented blocks is run by the
shell, one after the other, in one scratch folder that holds a copy of the
source tree's examples/ (so that a session run by an earlier line leaves its
list for the next), with the programs under test first on the PATH; what a
line prints, the standard error after the standard output, must be the
lines that follow it up to the next command or the end of the block.
"""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
GUIDE = os.path.join(TOP, "docs", "eqcheck.md")
sys.path.insert(0, os.path.join(TOP, "tests", "eqtree"))
from check_guide import run_examples  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="eqcheck-guide-") as work:
        shutil.copytree(os.path.join(TOP, "examples"), os.path.join(work, "examples"))
        failures, count = run_examples(GUIDE, work, sys.argv[1:])
    for f in failures:
        print("FAIL " + f)
    print("check_guide: %d examples" % count)
    return 1 if failures or not count else 0


if __name__ == "__main__":
    sys.exit(main())
