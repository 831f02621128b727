#!/usr/bin/env python3
"""A standard output that cannot be written makes the evaluator fail.

Usage: write_error.py PROGRAM

Each way a run ends (the end mark `.`, the end of the input, "Memory full",
--help, --version) writes to a full device (/dev/full) and to a closed
standard output, with the standard input a pipe (a flush before each read)
and a file (none): every time the exit status is 1 and the standard error
holds one line naming the cause. With /dev/null the run ends as usual.
"""

import os
import subprocess
import sys
import tempfile

MESSAGE = "%s: error writing the standard output: %s\n"
FILL = "".join("a%d\n" % i for i in range(501))  # 501 names: the pool holds 500 nodes
RUNS = [  # (what, arguments, input, status with a good output)
    ("end mark", [], "-\\0 K\n.\n", 0),
    ("end of input", [], "-\\0 K\n", 0),
    ("memory full", [], FILL, 1),
    ("--help", ["--help"], "", 0),
    ("--version", ["--version"], "", 0),
]


def close_stdout():
    os.close(1)


def run(program, args, inp, as_file, stdout=None, before=None):
    if not as_file:
        return subprocess.run([program] + args, input=inp.encode(), stdout=stdout,
                              stderr=subprocess.PIPE, preexec_fn=before, timeout=60)
    with tempfile.TemporaryFile() as f:
        f.write(inp.encode())
        f.seek(0)
        return subprocess.run([program] + args, stdin=f, stdout=stdout, stderr=subprocess.PIPE,
                              preexec_fn=before, timeout=60)


def main():
    program = sys.argv[1]
    name = os.path.basename(program)
    failures = []
    for what, args, inp, status in RUNS:
        for as_file in (False, True):
            how = "%s, input from a %s" % (what, "file" if as_file else "pipe")
            with open("/dev/full", "wb") as full:
                cases = [("/dev/full", run(program, args, inp, as_file, full),
                          "No space left on device"),
                         ("closed", run(program, args, inp, as_file, before=close_stdout),
                          "Bad file descriptor")]
            for where, proc, cause in cases:
                want = (MESSAGE % (name, cause)).encode()
                if proc.returncode != 1 or proc.stderr != want:
                    failures.append("%s to %s: status %d, stderr %r; expected 1, %r"
                                    % (how, where, proc.returncode, proc.stderr, want))
            proc = run(program, args, inp, as_file, subprocess.DEVNULL)
            if proc.returncode != status or proc.stderr:
                failures.append("%s to /dev/null: status %d, stderr %r; expected %d"
                                % (how, proc.returncode, proc.stderr, status))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
