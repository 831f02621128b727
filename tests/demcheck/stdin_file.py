#!/usr/bin/env python3
"""Runs a transcript case with the standard input read from a file.

Usage: stdin_file.py PROGRAM CASE_DIR [COMBINED]

The case folder is one of the transcript runner's (see tests/transcript.py);
here each input is a file the program reads, not a pipe, and the standard
output, standard error and exit status of every run must still be what the
case expects. With COMBINED (single-run cases), the case is run once more
with the standard error sent to the standard output, and that one stream
must equal the file COMBINED: what the two streams interleave to.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import transcript  # noqa: E402


def run(program, inp, work, stderr):
    with open(inp, "rb") if os.path.exists(inp) else open(os.devnull, "rb") as fin:
        return subprocess.run([program], stdin=fin, stdout=subprocess.PIPE, stderr=stderr,
                              cwd=work, timeout=transcript.TIMEOUT)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, case = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    combined = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None
    failures = []
    with tempfile.TemporaryDirectory(prefix="stdin-file-") as work:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True)
        for prefix in transcript.runs_of(case):
            proc = run(program, os.path.join(case, prefix + "input"), work, subprocess.PIPE)
            for base, actual in (("output", proc.stdout), ("stderr", proc.stderr)):
                path = transcript.find(case, prefix + base)
                expected = transcript.load_expected(path) if path else b""
                if expected != actual:
                    failures.append(transcript.diff(prefix + base, expected, actual))
            spath = os.path.join(case, prefix + "status")
            want = int(open(spath).read().strip()) if os.path.exists(spath) else 0
            if proc.returncode != want:
                failures.append("run %s: exit status %d, expected %d\n"
                                % (prefix or "1", proc.returncode, want))
        if combined is not None:
            proc = run(program, os.path.join(case, "input"), work, subprocess.STDOUT)
            expected = transcript.load_expected(combined)
            if proc.stdout != expected:
                failures.append(transcript.diff("output and stderr", expected, proc.stdout))
    if failures:
        sys.stdout.write("FAIL %s on %s\n" % (os.path.basename(program), case))
        for f in failures:
            sys.stdout.write(f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
