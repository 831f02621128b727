#!/usr/bin/env python3
"""eqcheck at the limits of its input: terms a million levels deep, numbers
past every integer type, and memory that runs out.

Usage: limits.py EQCHECK LIST [--no-memory-limit]

Each list is generated here with the reasoning that gives its expected
output.  Every walk over a term is iterative, so depth costs memory only.
The memory checks run the program under a 256 MiB address-space limit
(left out with --no-memory-limit: a sanitizer build reserves more than
that at start-up); they must end with one line, "eqcheck: out of memory",
and status 1.
"""

import os
import random
import resource
import subprocess
import sys
import tempfile

N = 1_000_000


def paren_left_deep(head, arg, n):
    """The parenthesised form of -^n head arg^n: (((head arg) arg) ... arg)."""
    return b"(" * n + head + b"\0" + (b" " + arg + b"\0)") * n


def lists():
    """(name, body, expected output, status) of each case."""
    cases = []
    # Left-deep: -^N x x^N is ((x x) x)...; right-deep: (-x)^N x is x (x (... x)).
    left = b"-" * N + b"x" * (N + 1)
    left_paren = paren_left_deep(b"x", b"x", N)
    right = b"-x" * N + b"x"
    right_paren = b"(x\0 " * N + b"x\0" + b")" * N
    body = (b"d 1: A = " + left + b" " + right + b" -> " + left_paren + b" = " + right_paren +
            b".\n" +
            b"d 2: s 1 -> " + right + b" = " + left + b" ; " + right_paren + b" = " + left_paren +
            b".\n")
    # Theorem 3 claims the symmetry with a last atom changed: its left side is
    # the deep right side of 1 with its final x made y, so by s its left side
    # is the right side of 1 (printed up to 160 bytes, then "...").
    changed = right[:-1] + b"y"
    changed_paren = right_paren[:-(N + 2)] + b"y\0" + b")" * N
    body += (b"d 3: s 1 -> " + changed + b" = " + left + b" ; " + changed_paren + b" = " +
             left_paren + b".\n")
    # Substitution under ^ down a million levels: 5 v = v, 6 the deep term
    # with v at its head, 7 a = a; by ^ the conclusion is (((^ v) deep) a)
    # = deep with v replaced by a.
    deep_v = b"-" * N + b"v" + b"x" * N
    deep_a = b"-" * N + b"a" + b"x" * N
    body += b"d 5: A = v v -> v\0 = v\0.\n"
    body += (b"d 6: A = " + deep_v + b" " + deep_v + b" -> " + paren_left_deep(b"v", b"x", N) +
             b" = " + paren_left_deep(b"v", b"x", N) + b".\n")
    body += b"d 7: A = a a -> a\0 = a\0.\n"
    body += (b"d 8: ^ 5 6 7 -> ---^v" + deep_v + b"a = " + deep_a + b" ; (((^\0 v\0) " +
             paren_left_deep(b"v", b"x", N) + b") a\0) = " + paren_left_deep(b"a", b"x", N) +
             b".\n")
    # A theorem number past every integer type, on line 8.  The derived
    # theorems 2 and 3 rest on axiom 1, theorem 8 on 5, 6 and 7: 4 axioms.
    body += b"d 99999999999999999999999999: A = x x -> x\0 = x\0.\n"
    shown = ("-x" * 80).encode() + b"..."
    out = (b"deep:3: theorem 3 (s 1 -> " + shown + b" = " + b"-" * 160 + b"...) does not follow: "
           b"by s its left side is " + shown + b", not " + shown + b"\n"
           b"deep:8: malformed line: column 3: theorem number 99999999999999999999999999 is "
           b"outside 0 to 2999\n"
           b"deep: 7 theorems checked (4 axioms, 3 derived): 2 faults, 6 hold; "
           b"the derived rest on 4 axioms\n")
    cases.append(("deep", body, out, 1))
    return cases


def mutated(body, rng):
    """body broken in one to four random ways."""
    b = bytearray(body)
    for _ in range(rng.randint(1, 4)):
        i = rng.randrange(len(b) + 1)
        kind = rng.randrange(7)
        if kind == 0 and b:
            b[min(i, len(b) - 1)] = rng.randrange(256)
        elif kind == 1:
            del b[i:i + rng.randint(1, 40)]
        elif kind == 2:
            b[i:i] = b[i:i + rng.randint(1, 200)]
        elif kind == 3:
            b[i:i] = b"9" * rng.randint(10, 40)
        elif kind == 4:
            b[i:i] = rng.choice([b"\0", b"\r", b"\r\n", b"\n", b" "])
        elif kind == 5:
            b[i:i] = b"-" * rng.randint(1, 5000)
        else:
            lines = bytes(b).split(b"\n")
            rng.shuffle(lines)
            b = bytearray(b"\n".join(lines))
    return bytes(b)


def limit_memory():
    limit = 256 << 20
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    eqcheck = os.path.abspath(sys.argv[1])
    good = open(sys.argv[2], "rb").read()
    memory = len(sys.argv) == 3
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, body, out, status in lists():
            with open(os.path.join(work, name), "wb") as f:
                f.write(body)
            proc = subprocess.run([eqcheck, name], cwd=work, capture_output=True, timeout=300)
            if proc.stdout != out or proc.returncode != status or proc.stderr:
                failures.append("%s: status %d, stderr %r, output %r" %
                                (name, proc.returncode, proc.stderr, proc.stdout[:2000]))
        if memory:
            # 300 MB of "-" is a term whose reader needs 4 bytes a level on top of
            # the text itself; /dev/zero never ends.
            big = os.path.join(work, "big")
            with open(big, "wb") as f:
                f.write(b"d 1: A = ")
                for _ in range(300):
                    f.write(b"-" * (1 << 20))
            for name in (big, "/dev/zero"):
                proc = subprocess.run([eqcheck, name], cwd=work, capture_output=True,
                                      timeout=300, preexec_fn=limit_memory)
                if (proc.returncode, proc.stdout, proc.stderr) != (
                        1, b"", b"eqcheck: out of memory\n"):
                    failures.append("%s: status %d, stderr %r, output %r" %
                                    (name, proc.returncode, proc.stderr, proc.stdout[:200]))
        rng = random.Random(22)
        for i in range(300):
            body = mutated(good, rng)
            with open(os.path.join(work, "broken"), "wb") as f:
                f.write(body)
            proc = subprocess.run([eqcheck, "broken"], cwd=work, capture_output=True, timeout=60)
            last = proc.stdout.rstrip(b"\n").rsplit(b"\n", 1)[-1]
            if (proc.returncode not in (0, 1) or proc.stderr or
                    not last.startswith(b"broken: ") or b" theorem" not in last):
                failures.append("broken list %d: status %d, stderr %r, last line %r" %
                                (i, proc.returncode, proc.stderr[:500], last[:200]))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
