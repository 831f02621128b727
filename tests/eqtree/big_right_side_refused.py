#!/usr/bin/env python3
"""eqtree refuses a drawing whose right sides are too big to print.

Usage: big_right_side_refused.py EQTREE

The list is written here, at test time, into a temporary folder:

    F 70
    d 1 A = x x
    d k A = x ->k-1>k-1        for k = 2 to 30

Axiom k states x = R(k), where R(1) is x and R(k) applies R(k-1) to
itself: one new node per line, but R(k) written out holds 2^(k-1) atoms x
and 2^(k-1) - 1 operators, 2^k - 1 characters in prefix form, so the
equation of theorem 30 takes about 1 GiB, four times the 256 MiB that
eqtree draws at most.  The left sides are all the one atom x: a size
count that forgot the right sides would let the drawing through and write
1 GiB.  Any notation writes each atom at least once, so the margin holds
whatever form the equations are printed in.

Each format, asked for theorem 30 (alone and after theorem 3), must end
with status 1, say on the standard error that the drawing would take more
than 256 MiB, and write next to nothing on the standard output.  The run
is watched: more than OUTPUT_MAX bytes on the standard output stop it at
once, and outside a sanitizer build its address space is capped, so a
broken limit fails this test instead of filling memory or the disk.
"""

import os
import resource
import subprocess
import sys
import tempfile

FORMATS = (None, "--format=steps", "--format=dot", "--format=latex", "--format=svg")
OUTPUT_MAX = 64 * 1024
ADDRESS_SPACE = 768 << 20  # far above what a refused drawing needs
MESSAGE = b"more than 256 MiB"


def write_list(path):
    lines = ["F 70", "d 1 A = x x"]
    lines += ["d %d A = x ->%d>%d" % (k, k - 1, k - 1) for k in range(2, 31)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def sanitized(program):
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def run(program, args, cap):
    def limit():
        if cap:
            resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))

    proc = subprocess.Popen([program] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL, preexec_fn=limit)
    out = b""
    while True:
        chunk = proc.stdout.read(65536)
        if not chunk:
            break
        out += chunk
        if len(out) > OUTPUT_MAX:
            proc.kill()
            break
    err = proc.stderr.read()
    proc.wait(timeout=60)
    return proc.returncode, out, err


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    cap = not sanitized(program)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        liste = os.path.join(folder, "right.cmd")
        write_list(liste)
        for fmt in FORMATS:
            for numbers in (["30"], ["3", "30"]):
                args = ([fmt] if fmt else []) + [liste] + numbers
                status, out, err = run(program, args, cap)
                shown = " ".join(["eqtree"] + args[:-len(numbers) - 1] + ["LIST"] + numbers)
                if status != 1 or MESSAGE not in err or len(out) > OUTPUT_MAX:
                    failures += 1
                    print("FAIL %s: status %s, %d bytes out, stderr %r"
                          % (shown, status, len(out), err[:300]))
                else:
                    print("ok   %s" % shown)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
