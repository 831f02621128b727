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
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
GUIDE = os.path.join(TOP, "docs", "eqcheck.md")
sys.path.insert(0, os.path.join(TOP, "tests", "eqtree"))
from check_guide import examples  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    failures = []
    with tempfile.TemporaryDirectory(prefix="eqcheck-guide-") as work:
        shutil.copytree(os.path.join(TOP, "examples"), os.path.join(work, "examples"))
        bindir = os.path.join(work, "bin")
        os.mkdir(bindir)
        for program in sys.argv[1:]:
            program = os.path.abspath(program)
            os.symlink(program, os.path.join(bindir, os.path.basename(program)))
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
        cases = examples(open(GUIDE, encoding="utf-8").read())
        for command, want in cases:
            p = subprocess.run(["sh", "-c", command + " 2>&1"], cwd=work, env=env,
                               capture_output=True, timeout=60)
            got = p.stdout.decode("utf-8", errors="replace")
            if got != want:
                failures.append("$ %s\n--- the guide shows:\n%s--- printed:\n%s" %
                                (command, want, got))
    for f in failures:
        print("FAIL " + f)
    print("check_guide: %d examples" % len(cases))
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
