#!/usr/bin/env python3
"""eqtree reports running out of memory in one line, with status 1.

Usage: out_of_memory.py EQTREE

A chain of 2999 symmetries over one axiom draws as an 18 MB text tree (the
indentation grows with the square of the depth); twelve copies of it are
216 MB, under eqtree's 256 MiB limit, so the drawing is not refused for its
size but cannot be built in an address space of 300 MB.  The list is
written here, in a scratch folder, from its two-line rule.  Not run in the
sanitizer build, whose shadow memory needs more address space than that.
"""

import os
import resource
import subprocess
import sys
import tempfile

LIMIT = 300 * 1024 * 1024


def main():
    eqtree = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="eqtree-oom-") as work:
        lines = ["d 0 A = x x"] + ["d %d s %d" % (t, t - 1) for t in range(1, 3000)]
        with open(os.path.join(work, "chain.cmd"), "w") as f:
            f.write("\n".join(lines) + "\n")
        limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))
        p = subprocess.run([eqtree, "--ascii", "chain.cmd"] + ["2999"] * 12, cwd=work,
                           capture_output=True, preexec_fn=limit, timeout=120)
    want = (b"", b"eqtree: out of memory\n", 1)
    got = (p.stdout[:200], p.stderr, p.returncode)
    if got != want:
        sys.exit("out_of_memory: got %r, want %r" % (got, want))


if __name__ == "__main__":
    main()
