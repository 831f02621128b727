#!/usr/bin/env python3
"""A standard output that cannot be written makes ordtype fail.

Usage: write_error.py ORDTYPE

The run and --help each write to a full device (/dev/full) and to a closed
standard output: every time the exit status is 1 and standard error holds
one line naming the cause; with a good output the status stays 0.
"""

import os
import subprocess
import sys

MESSAGE = "ordtype: error writing the standard output: %s\n"


def close_stdout():
    os.close(1)


def run(program, args, stdout=None, before=None):
    return subprocess.run([program] + args, stdout=stdout, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, preexec_fn=before, timeout=60)


def main():
    program = sys.argv[1]
    failures = []
    for args in ([], ["--help"], ["--version"]):
        with open("/dev/full", "wb") as full:
            cases = [("/dev/full", run(program, args, full), "No space left on device"),
                     ("closed", run(program, args, before=close_stdout),
                      "Bad file descriptor")]
        for what, proc, cause in cases:
            want = (MESSAGE % cause).encode()
            if proc.returncode != 1 or proc.stderr != want:
                failures.append("%s %s: status %d, stderr %r; expected 1, %r"
                                % (what, args, proc.returncode, proc.stderr, want))
        proc = run(program, args, subprocess.DEVNULL)
        if proc.returncode != 0 or proc.stderr:
            failures.append("/dev/null %s: status %d, stderr %r"
                            % (args, proc.returncode, proc.stderr))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
