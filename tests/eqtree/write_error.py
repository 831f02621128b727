#!/usr/bin/env python3
"""eqtree and its standard streams: a write that fails, a stream closed.

Usage: write_error.py EQTREE LIST EXPECTED

EXPECTED is the text tree of theorem 504 of LIST.  Written to /dev/full or
to a file past the file-size limit, the drawing, --help and --version each
end with status 1 and a message that says why; to a pipe nobody reads, by
SIGPIPE.  With standard input or standard error closed, the replay
still reads LIST (no closed stream is taken by it) and the drawing is
printed whole; with standard output closed the run fails with a message.
Exits 77 (skipped) where there is no /dev/full.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from write_error_check import FSIZE, FULL, Checks  # noqa: E402


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    if not os.path.exists("/dev/full"):
        print("no /dev/full here")
        return 77
    eqtree, liste = sys.argv[1], sys.argv[2]
    expected = open(sys.argv[3], "rb").read()
    checks = Checks(eqtree)
    checks.failing("%s 504" % liste, [liste, "504"])
    checks.broken_pipe("%s 504" % liste, [liste, "504"])
    for args in (["--help"], ["--version"]):
        checks.failing(args[0], args, ways=(FULL, FSIZE))
        checks.broken_pipe(args[0], args)
    for fd, what in ((0, "standard input"), (2, "standard error")):
        proc = subprocess.run([eqtree, liste, "504"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60,
                              stdin=None if fd == 0 else subprocess.DEVNULL,
                              preexec_fn=lambda: os.close(fd))
        if proc.returncode != 0 or proc.stdout != expected or (fd == 0 and proc.stderr):
            checks.failures.append("%s closed: status %d, stdout %r, stderr %r"
                                   % (what, proc.returncode, proc.stdout[:200], proc.stderr))
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
