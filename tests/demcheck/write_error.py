#!/usr/bin/env python3
"""A standard output that cannot be written makes the evaluator fail.

Usage: write_error.py PROGRAM

Each way a run ends (the end mark `.`, the end of the input, "Memory full",
--help, --version) writes to a full device (/dev/full), to a file past the
file-size limit and to a closed standard output, with the standard input a
pipe (a flush before each read) and a file (none): every time the exit
status is 1 and the standard error holds one line naming the cause. With
/dev/null the run ends as usual; to a pipe nobody reads, by SIGPIPE.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from write_error_check import Checks  # noqa: E402

FILL = "".join("a%d\n" % i for i in range(501))  # 501 names: the pool holds 500 nodes
RUNS = [  # (what, arguments, input, status with a good output)
    ("end mark", [], "-\\0 K\n.\n", 0),
    ("end of input", [], "-\\0 K\n", 0),
    ("memory full", [], FILL, 1),
    ("--help", ["--help"], "", 0),
    ("--version", ["--version"], "", 0),
]


def main():
    checks = Checks(sys.argv[1])
    for what, args, inp, status in RUNS:
        for as_file in (False, True):
            how = "%s, input from a %s" % (what, "file" if as_file else "pipe")
            checks.failing(how, args, inp.encode(), as_file=as_file)
            checks.good(how, args, inp.encode(), status, as_file=as_file)
            checks.broken_pipe(how, args, inp.encode(), as_file=as_file)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
