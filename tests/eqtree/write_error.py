#!/usr/bin/env python3
"""eqtree and its standard streams: a write that fails, a stream closed.

Usage: write_error.py EQTREE LIST EXPECTED

EXPECTED is the text tree of theorem 504 of LIST.  Written to /dev/full,
the drawing, --help and --version each end with status 1 and a message
that says why.  With standard input or standard error closed, the replay
still reads LIST (no closed stream is taken by it) and the drawing is
printed whole; with standard output closed the run fails with a message.
Exits 77 (skipped) where there is no /dev/full.
"""

import os
import subprocess
import sys

FULL = b"eqtree: error writing the standard output: No space left on device\n"
CLOSED = b"eqtree: error writing the standard output: Bad file descriptor\n"


def run(args, closed=None, stdout=subprocess.PIPE):
    return subprocess.run(args, stdout=stdout, stderr=subprocess.PIPE, timeout=60,
                          stdin=None if closed == 0 else subprocess.DEVNULL,
                          preexec_fn=(lambda: os.close(closed)) if closed is not None else None)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    if not os.path.exists("/dev/full"):
        print("no /dev/full here")
        return 77
    eqtree, liste = sys.argv[1], sys.argv[2]
    expected = open(sys.argv[3], "rb").read()
    failures = 0

    def check(what, proc, status, out, err):
        nonlocal failures
        got_out = proc.stdout if proc.stdout is not None else b""
        if proc.returncode != status or got_out != out or (err is not None and proc.stderr != err):
            print("FAIL %s: status %d, stdout %r, stderr %r" %
                  (what, proc.returncode, got_out[:200], proc.stderr))
            failures += 1

    for args in ([liste, "504"], ["--help"], ["--version"]):
        with open("/dev/full", "wb") as full:
            check("%s to /dev/full" % " ".join(args), run([eqtree] + args, stdout=full), 1, b"", FULL)
    check("standard input closed", run([eqtree, liste, "504"], closed=0), 0, expected, b"")
    check("standard error closed", run([eqtree, liste, "504"], closed=2), 0, expected, None)
    check("standard output closed", run([eqtree, liste, "504"], closed=1, stdout=None), 1, b"",
          CLOSED)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
