#!/usr/bin/env python3
"""A standard output that cannot be written makes the prover fail.

Usage: write_error.py EQPROVER

A session, --help and --version each write to a full device (/dev/full),
to a file past the file-size limit and to a closed standard output: every
time the exit status is 1 and standard error holds one line naming the
cause, also when the session itself reported nothing wrong and when it
saved a list to a file meanwhile (the list must not land where the output
was).  With a good output the status stays 0; to a pipe nobody reads, the
run ends by SIGPIPE.
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from write_error_check import Checks  # noqa: E402

SESSION = b"d 1 A = x x\nt 1\n" * 400 + b"s list\nq\n"  # more than one buffer of output


def main():
    checks = Checks(os.path.abspath(sys.argv[1]))
    for args, data in (([], SESSION), (["--help"], b""), (["--version"], b"")):
        with tempfile.TemporaryDirectory() as work:
            checks.failing("%s" % args, args, data, cwd=work)
            if data:
                with open(os.path.join(work, "list"), "rb") as f:
                    if f.read() != b"d 1: A = x x -> x\0 = x\0.\n\n":
                        checks.failures.append("closed %s: the saved list holds other output"
                                               % args)
            checks.good("%s" % args, args, data, cwd=work)
            checks.broken_pipe("%s" % args, args, data, cwd=work)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
