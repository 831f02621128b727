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
