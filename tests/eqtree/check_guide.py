#!/usr/bin/env python3
"""The examples of docs/eqtree.md are what eqtree prints.

Usage: check_guide.py EQTREE

Every command line "$ ..." of the guide's indented blocks is run by the
shell in a scratch folder that holds the lists of tests/eqtree/lists (the
example session's list as session.save), the lists that the sessions of
examples/library save (NAME.save) and those sessions under
examples/library/NAME/input, with the eqtree under test first on the PATH; what it prints, the standard error after the standard output,
must be the lines that follow it up to the next command or the end of the
block.  The SVG picture that the guide shows, docs/img/combinator-b.svg,
must be eqtree's drawing of theorem 517 of combinators.cmd, byte for byte,
and of the library's combinators.save, which the guide says it is too.
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
LIBRARY = os.path.join(TOP, "examples", "library")
GUIDE = os.path.join(TOP, "docs", "eqtree.md")
PICTURE = os.path.join(TOP, "docs", "img", "combinator-b.svg")


def examples(text):
    """(command, expected output) for every "$ " line of an indented block."""
    found = []
    command, lines = None, []
    for line in text.split("\n") + [""]:
        inside = line.startswith("    ")
        body = line[4:] if inside else None
        if command is not None and (not inside or body.startswith("$ ")):
            found.append((command, "".join(l + "\n" for l in lines)))
            command, lines = None, []
        if inside and body.startswith("$ "):
            command = body[2:]
        elif inside and command is not None:
            lines.append(body)
    return found


def run_examples(guide, work, programs):
    """Runs every example of the guide in the folder work, the programs
    first on the PATH, and gives a failure text for each one whose output
    differs, and the number of examples."""
    bindir = os.path.join(work, "bin")
    os.mkdir(bindir)
    for program in programs:
        program = os.path.abspath(program)
        os.symlink(program, os.path.join(bindir, os.path.basename(program)))
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
    cases = examples(open(guide, encoding="utf-8").read())
    failures = []
    for command, want in cases:
        p = subprocess.run(["sh", "-c", command + " 2>&1"], cwd=work, env=env,
                           capture_output=True, timeout=60)
        got = p.stdout.decode("utf-8", errors="replace")
        if got != want:
            failures.append("$ %s\n--- the guide shows:\n%s--- printed:\n%s" %
                            (command, want, got))
    return failures, len(cases)


def main():
    eqtree = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="eqtree-guide-") as work:
        lists = os.path.join(HERE, "lists")
        for name in os.listdir(lists):
            shutil.copy(os.path.join(lists, name), work)
        shutil.copy(os.path.join(lists, "example.save"), os.path.join(work, "session.save"))
        for name in os.listdir(LIBRARY):
            case = os.path.join(LIBRARY, name)
            if not os.path.isdir(case):
                continue
            shutil.copy(os.path.join(case, "expect", name + ".save.bin"),
                        os.path.join(work, name + ".save"))
            os.makedirs(os.path.join(work, "examples", "library", name))
            shutil.copy(os.path.join(case, "input"),
                        os.path.join(work, "examples", "library", name, "input"))
        failures, count = run_examples(GUIDE, work, [eqtree])
        for source in ("combinators.cmd", "combinators.save"):
            drawing = subprocess.run([eqtree, "--format=svg", source, "517"], cwd=work,
                                     capture_output=True, timeout=60).stdout
            if open(PICTURE, "rb").read() != drawing:
                failures.append("docs/img/combinator-b.svg is not eqtree's drawing of 517 of "
                                "%s: eqtree --format=svg tests/eqtree/lists/combinators.cmd "
                                "517 makes it" % source)
    for f in failures:
        print("FAIL " + f)
    print("check_guide: %d examples" % count)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
