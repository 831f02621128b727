#!/usr/bin/env python3
"""A standard output that cannot be written makes eqcheck fail.

Usage: write_error.py EQCHECK LIST

The check of LIST (read from a pipe as "-" and named as a file), --help
and --version each write to a full device (/dev/full) and to a closed
standard output: every time the exit status is 1 and standard error holds
one line naming the cause; with a good output the status stays 0; to a pipe
whose reader has gone, each ends quietly by SIGPIPE.  A closed
standard output is no file to be read: LIST opened in its place is still
read whole.  Exits 77 (skipped) where there is no /dev/full.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from write_error_check import Checks  # noqa: E402


def main():
    if not os.path.exists("/dev/full"):
        print("no /dev/full here")
        return 77
    eqcheck, listing = sys.argv[1], os.path.abspath(sys.argv[2])
    data = open(listing, "rb").read()
    checks = Checks(eqcheck)
    checks.failing("- from a pipe", ["-"], data)
    checks.good("- from a pipe", ["-"], data)
    checks.broken_pipe("- from a pipe", ["-"], data)
    for args in ([listing], ["--axioms", "504", listing], ["--help"], ["--version"]):
        checks.failing("%s" % args, args)
        checks.good("%s" % args, args)
        checks.broken_pipe("%s" % args, args)
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
