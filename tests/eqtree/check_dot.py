#!/usr/bin/env python3
"""Graphviz reads every dot drawing that the eqtree transcripts expect.

Usage: check_dot.py EQTREE TRANSCRIPTS_DIR [DOT_FILE...]

Every run of a case whose arguments ask for --format=dot is run again, and what
eqtree prints, as well as the output the case expects, is fed to
`dot -Tsvg`, which must accept it without a word on its standard error; so
is every DOT_FILE.
Exits 77 (the test is skipped) when dot is not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile


def runs(case):
    """The prefixes of the case's runs: "" for a single run, else "1.", "2.", ..."""
    if os.path.isfile(os.path.join(case, "args")):
        return [""]
    found = []
    while os.path.isfile(os.path.join(case, "%d.args" % (len(found) + 1))):
        found.append("%d." % (len(found) + 1))
    return found


def dot_cases(root):
    for name in sorted(os.listdir(root)):
        case = os.path.join(root, name)
        for prefix in runs(case):
            words = open(os.path.join(case, prefix + "args"), encoding="utf-8").read().split("\n")
            if "--format=dot" in words or any(
                    a == "--format" and b == "dot" for a, b in zip(words, words[1:])):
                yield name + ("" if not prefix else " run " + prefix[:-1]), case, prefix, \
                    words[:-1] if words[-1] == "" else words


def run_case(eqtree, case, args):
    with tempfile.TemporaryDirectory(prefix="eqtree-dot-") as work:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True)
        return subprocess.run([eqtree] + args, cwd=work, capture_output=True,
                              timeout=60).stdout


def check(dot, what, data):
    proc = subprocess.run([dot, "-Tsvg"], input=data, capture_output=True, timeout=60)
    if proc.returncode == 0 and not proc.stderr and b"<svg" in proc.stdout:
        return 0
    sys.stdout.write("FAIL %s: dot status %d\n%s" % (what, proc.returncode,
                                                   proc.stderr.decode(errors="replace")))
    return 1


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    dot = shutil.which("dot")
    if not dot:
        print("dot (graphviz) is not installed: the dot outputs are not checked")
        return 77
    eqtree, root = sys.argv[1], sys.argv[2]
    failures = n = 0
    for name, case, prefix, args in dot_cases(root):
        failures += check(dot, name, run_case(eqtree, case, args))
        failures += check(dot, name + " (expected)",
                          open(os.path.join(case, prefix + "output"), "rb").read())
        n += 1
    for path in sys.argv[3:]:
        failures += check(dot, path, open(path, "rb").read())
        n += 1
    if not n:
        print("no dot output found")
        return 1
    print("%d dot outputs checked" % n)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
