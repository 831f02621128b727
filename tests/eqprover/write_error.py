#!/usr/bin/env python3
"""A standard output that cannot be written makes the prover fail.

Usage: write_error.py EQPROVER

A session, --help and --version each write to a full device (/dev/full)
and to a closed standard output: every time the exit status is 1 and
standard error holds one line naming the cause, also when the session
itself reported nothing wrong and when it saved a list to a file meanwhile
(the list must not land where the output was).  With a good output the
status stays 0.
"""

import os
import subprocess
import sys
import tempfile

SESSION = b"d 1 A = x x\nt 1\n" * 400 + b"s list\nq\n"  # more than one buffer of output


def close_stdout():
    os.close(1)


def main():
    program = os.path.abspath(sys.argv[1])
    name = os.path.basename(program)
    message = name + ": error writing the standard output: %s\n"
    failures = []
    for args, data in (([], SESSION), (["--help"], b""), (["--version"], b"")):
        with tempfile.TemporaryDirectory() as work, open("/dev/full", "wb") as full:
            def run(stdout=None, before=None):
                return subprocess.run([program] + args, input=data, stdout=stdout,
                                      stderr=subprocess.PIPE, preexec_fn=before, cwd=work,
                                      timeout=60)

            cases = [("/dev/full", run(full), "No space left on device"),
                     ("closed", run(before=close_stdout), "Bad file descriptor")]
            for what, proc, cause in cases:
                want = (message % cause).encode()
                if proc.returncode != 1 or proc.stderr != want:
                    failures.append("%s %s: status %d, stderr %r; expected 1, %r"
                                    % (what, args, proc.returncode, proc.stderr, want))
            if data:
                with open(os.path.join(work, "list"), "rb") as f:
                    if f.read() != b"d 1: A = x x -> x\0 = x\0.\n\n":
                        failures.append("closed %s: the saved list holds other output" % args)
            proc = run(subprocess.DEVNULL)
            if proc.returncode != 0 or proc.stderr:
                failures.append("/dev/null %s: status %d, stderr %r"
                                % (args, proc.returncode, proc.stderr))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
