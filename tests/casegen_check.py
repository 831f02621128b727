#!/usr/bin/env python3
"""Checks that the generated cases in the tree are what their scripts write.

Usage: casegen_check.py

Each generator writes into a scratch folder; every case folder it writes
must hold the same files, byte for byte, as the one in the tree.  A case
blessed or edited by hand without its script fails here: change the
script and the reasoning beside it, then run the script.
"""

import filecmp
import os
import subprocess
import sys
import tempfile

TESTS = os.path.dirname(os.path.abspath(__file__))
GENERATORS = [("eqprover/make_big_cases.py", "eqprover/transcripts"),
              ("regressions/make_deep_cases.py", "regressions"),
              ("demcheck/make_big_cases.py", "demcheck/transcripts")]


def main():
    failures = []
    for script, tree in GENERATORS:
        with tempfile.TemporaryDirectory(prefix="casegen-") as out:
            subprocess.run([sys.executable, os.path.join(TESTS, script), out], check=True)
            for folder, _, names in os.walk(out):
                if not names:
                    continue
                rel = os.path.relpath(folder, out)
                mine = os.path.join(TESTS, tree, rel)
                theirs = sorted(os.listdir(mine)) if os.path.isdir(mine) else []
                if sorted(names) != theirs:
                    failures.append("%s: %s/%s holds %s, the script writes %s"
                                    % (script, tree, rel, theirs, sorted(names)))
                    continue
                for name in names:
                    if not filecmp.cmp(os.path.join(folder, name), os.path.join(mine, name),
                                       shallow=False):
                        failures.append("%s: %s/%s/%s differs from what the script writes"
                                        % (script, tree, rel, name))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
