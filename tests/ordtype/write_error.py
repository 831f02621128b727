#!/usr/bin/env python3
"""A standard output that cannot be written makes ordtype fail.

Usage: write_error.py ORDTYPE

The run, --help and --version each write to a full device (/dev/full), to
a file past the file-size limit and to a closed standard output: every time
the exit status is 1 and standard error holds one line naming the cause;
with a good output the status stays 0, and to a pipe nobody reads the run
ends by SIGPIPE.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from write_error_check import Checks  # noqa: E402


def main():
    checks = Checks(sys.argv[1])
    for args in ([], ["--help"], ["--version"]):
        checks.failing("%s" % args, args)
        checks.good("%s" % args, args)
        checks.broken_pipe("%s" % args, args)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
