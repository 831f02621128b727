#!/usr/bin/env python3
"""Every SVG drawing of eqtree is well-formed XML and shows what it draws.

Usage: check_svg.py EQTREE TRANSCRIPTS_DIR LISTS_DIR

Every run of a transcript case that asks for --format=svg is run again, and
what eqtree prints, as well as the output the case expects, must parse with
xml.etree; so must the SVG drawings of the bigger proofs of LISTS_DIR (the
combinators B and C, S K K = I, the example session, a failed step, the
specials' escapes), each of which must show the theorem asked in a text
element (the first line of it, when it folds).
"""

import os
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_dot import runs  # noqa: E402

LISTS = [([], "combinators.cmd", ["517", "556"]), ([], "skk.cmd", ["699"]),
         ([], "example.save", ["576"]), ([], "failed.cmd", ["5"]),
         ([], "specials.cmd", ["1", "2", "3", "4", "5"]),
         # pages so narrow that equations fold and lemmas are cited by number
         (["--width=4"], "shared.cmd", ["3"]), (["--width=40"], "skk.cmd", ["699"])]
SVG = "{http://www.w3.org/2000/svg}"


def parse(what, data, failures):
    try:
        return ET.fromstring(data)
    except ET.ParseError as e:
        failures.append("%s: not XML: %s" % (what, e))
        return None


def main():
    eqtree, root, lists = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    failures = []
    checked = 0
    for name in sorted(os.listdir(root)):
        case = os.path.join(root, name)
        for prefix in runs(case):
            words = open(os.path.join(case, prefix + "args"), encoding="utf-8").read().split("\n")
            if words and words[-1] == "":
                words.pop()
            if "--format=svg" not in words:
                continue
            folder = os.path.join(case, "files") if os.path.isdir(os.path.join(case, "files")) else case
            stdin = os.path.join(case, prefix + "input")
            with open(stdin if os.path.exists(stdin) else os.devnull, "rb") as f:
                p = subprocess.run([eqtree] + words, cwd=folder, stdin=f, capture_output=True,
                                   timeout=60)
            parse(name + " (printed)", p.stdout, failures)
            parse(name + " (expected)", open(os.path.join(case, prefix + "output"), "rb").read(),
                  failures)
            checked += 1
    for options, lst, numbers in LISTS:
        p = subprocess.run([eqtree, "--format=svg"] + options + [os.path.join(lists, lst)] + numbers,
                           capture_output=True, timeout=60)
        doc = parse(lst, p.stdout, failures)
        if doc is None:
            continue
        texts = ["".join(t.itertext()) for t in doc.iter(SVG + "text")]
        for n in numbers:
            if not any(t.startswith(n + ": ") for t in texts):  # its conclusion, or its first line
                failures.append("%s: theorem %s is not drawn" % (lst, n))
        checked += 1
    for f in failures:
        print("FAIL " + f)
    print("check_svg: %d drawings" % checked)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
