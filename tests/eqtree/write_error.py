#!/usr/bin/env python3
"""eqtree fails, with a message, when its standard output cannot be written.

Usage: write_error.py EQTREE LIST

The derivation of theorem 504 of LIST is written to /dev/full: the status
must be 1 and the standard error must say why.  Exits 77 (skipped) where
there is no /dev/full.
"""

import os
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not os.path.exists("/dev/full"):
        print("no /dev/full here")
        return 77
    with open("/dev/full", "wb") as full:
        proc = subprocess.run([sys.argv[1], sys.argv[2], "504"], stdout=full,
                              stderr=subprocess.PIPE, timeout=60)
    want = b"eqtree: error writing the standard output: No space left on device\n"
    if proc.returncode != 1 or proc.stderr != want:
        print("FAIL: status %d, stderr %r" % (proc.returncode, proc.stderr))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
