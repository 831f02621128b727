#!/usr/bin/env python3
"""Runs the EXAMPLES section of a manual page and compares what it shows.

Usage: man_examples.py PAGE BINDIR...
(exit status 77, skipped, when groff is missing)

The page is rendered with groff as a terminal would show it. In the no-fill
blocks (.nf to .fi, .EX to .EE) of its EXAMPLES section, a line "$ command"
is a shell command, run with bash in a fresh temporary folder with the
BINDIRs first on PATH; the lines after it, up to the next command or the end
of the block, are what the command must print on its standard output. A
line "..." there stands for any number of lines. "$ cat NAME" followed by
lines shows a file: the lines are written to NAME in the folder, for the
commands after it to read.

Lines are compared without their trailing blanks (the page cannot show
them), without NUL bytes (a terminal does not show them either), and
without the empty lines at the end of each block.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HEADING = re.compile(r"^[A-Z][A-Z ]*$")


BEGIN, END = "@@example-begin@@", "@@example-end@@"


def render(page):
    """The page as a terminal shows it, each no-fill block between marks."""
    with open(page) as f:
        source = f.read()
    source = re.sub(r"^\.(nf|EX)[ \t]*$", r".\1\n\\&" + BEGIN, source, flags=re.M)
    source = re.sub(r"^\.(fi|EE)[ \t]*$", r"\\&" + END + r"\n.\1", source, flags=re.M)
    proc = subprocess.run(["groff", "-man", "-Tascii", "-P-cbou"], input=source.encode(),
                          capture_output=True, check=True)
    return proc.stdout.decode("ascii", "replace").splitlines()


def examples(lines):
    """The (command, expected lines) pairs of the EXAMPLES section."""
    try:
        start = lines.index("EXAMPLES") + 1
    except ValueError:
        return []
    pairs = []
    block = None  # lines of the no-fill block being read
    for line in lines[start:]:
        if HEADING.match(line):
            break
        text = line.strip()
        if text == BEGIN:
            block = []
        elif text == END:
            pairs += commands(block or [])
            block = None
        elif block is not None:
            block.append(line)
    return pairs


def commands(block):
    """A block's commands, each with the lines after it."""
    pairs = []
    for line in block:
        text = line.lstrip()
        if text.startswith("$ "):
            indent = len(line) - len(text)
            pairs.append((text[2:], []))
        elif pairs:
            pairs[-1][1].append(line[indent:].rstrip())
    for _, lines in pairs:
        while lines and not lines[-1]:
            lines.pop()
    return pairs


def matches(expected, actual):
    """expected matches actual, where "..." stands for any run of lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def clean(data):
    lines = [l.rstrip() for l in data.replace(b"\0", b"").decode("utf-8", "replace")
             .splitlines()]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    page = sys.argv[1]
    if shutil.which("groff") is None:
        print("skipped: groff is not installed (apt-get install groff-base)")
        return 77
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([os.path.abspath(d) for d in sys.argv[2:]]
                                  + [env.get("PATH", "")])
    pairs = examples(render(page))
    if not any(not cmd.startswith("cat ") for cmd, _ in pairs):
        print("FAIL %s: no command in its EXAMPLES section" % page)
        return 1
    failures = 0
    with tempfile.TemporaryDirectory(prefix="man-examples-") as work:
        for cmd, expected in pairs:
            shown = re.fullmatch(r"cat (\S+)", cmd)
            if shown:
                with open(os.path.join(work, shown.group(1)), "w") as f:
                    f.write("".join(l + "\n" for l in expected))
                continue
            proc = subprocess.run(["bash", "-c", cmd], cwd=work, env=env,
                                  capture_output=True, timeout=60)
            actual = clean(proc.stdout)
            if not matches(expected, actual):
                failures += 1
                print("FAIL %s: $ %s" % (os.path.basename(page), cmd))
                print("  the page shows:")
                print("".join("    |%s\n" % l for l in expected), end="")
                print("  the command printed (status %d):" % proc.returncode)
                print("".join("    |%s\n" % l for l in actual), end="")
                if proc.stderr:
                    print("  on standard error:", proc.stderr.decode("utf-8", "replace"))
    if failures == 0:
        print("%s: %d examples as shown" % (os.path.basename(page), len(pairs)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
