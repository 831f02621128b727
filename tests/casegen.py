"""The writer shared by the scripts that generate transcript case folders.

A generated case is written in the runner's format (see transcript.py):
input, output with NUL written as U+2400, and status only when it is not 0.
"""

import os
import sys

NUL = "\u2400"
PROVER_BANNER = "Demonstration de theoremes de logique combinatoire\n"


def output_folder(default):
    """Where a generator writes: its first argument if given, else DEFAULT.

    The suite gives a scratch folder to check that the committed cases are
    still what their script writes; with no argument the tree is rewritten.
    """
    return os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else default


def write_case(folder, inp, out, status=0):
    """Writes one single-run case into FOLDER, removing a stale status."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "input"), "w") as f:
        f.write(inp)
    with open(os.path.join(folder, "output"), "w") as f:
        f.write(out)
    path = os.path.join(folder, "status")
    if status:
        with open(path, "w") as f:
            f.write("%d\n" % status)
    elif os.path.exists(path):
        os.remove(path)


def run_at_test_time(program, cases):
    """Runs cases that are made at test time and never committed.

    CASES is a list of (name, input, output, status).  Each is written into a
    scratch folder and run on PROGRAM by the transcript runner; a failure is
    printed cut to its first lines (the outputs may run to megabytes).
    Returns the exit status of the test: 0 when every case passes.
    """
    import tempfile
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import transcript
    failed = 0
    with tempfile.TemporaryDirectory(prefix="casegen-") as top:
        for name, inp, out, status in cases:
            folder = os.path.join(top, name)
            write_case(folder, inp, out, status)
            failures = transcript.run_case(os.path.abspath(program), folder)
            if failures:
                failed += 1
                text = "".join(failures)
                lines = text.splitlines(True)[:40]
                sys.stdout.write("FAIL %s on %s\n%s\n" % (name, os.path.basename(program),
                                                          "".join(l[:300] for l in lines)))
    return 1 if failed else 0
