#!/usr/bin/env python3
"""Transcript runner: runs one program on one case and compares it whole.

Usage: transcript.py PROGRAM CASE_DIR [--bless] [--stdin-file]

A case folder holds, for a single run:
  input         bytes fed to standard input (absent: empty input)
  args          the command-line arguments, one per line (absent: none;
                an empty line is an empty argument)
  output        expected standard output
  stderr        expected standard error (absent: it must be empty)
  status        expected exit status, a decimal number (absent: 0)
  combined      instead of output and stderr: the standard error goes to
                the same pipe as the standard output, and this is what the
                two streams interleave to
or, for several runs in the same folder one after the other, the same
files prefixed with the run number: 1.input, 1.args, 1.output, 2.input, ...
A run is any number whose files exist, from 1 up to the first missing one.
Optional, for the whole case:
  files/        copied into the fresh temporary folder before the first run
  expect/       files that must exist in that folder after the last run,
                with exactly these contents
  stdin-file    a marker (its contents, a line saying why, are not read):
                every run reads its standard input from a regular file,
                the input file itself (an empty file when there is none),
                instead of from a pipe; --stdin-file does the same for any
                case
  programs      read by clw_add_transcripts, not here: the programs that
                run the case (see tests/transcripts.cmake)

Every run starts in the temporary folder.  Expected text files write the
NUL byte as U+2400 (the visible symbol for NUL); a file whose name ends in
".bin" (output.bin, 2.stderr.bin, expect/eqp.map.bin, ...) is taken byte
for byte instead.  The input and args files are always taken byte for byte.
Masking, applied to what the program writes and nowhere else:
  - a trace header "tr FILE(LINE) " becomes "tr @(@) ";
  - in eqp.map, the address before each routine name becomes "####".

The exit status is 0 when everything matches, 1 when something differs
(each difference is shown), 2 for a wrong command line or a case folder
that does not say what to run.  With --bless, each expected file that
differs is rewritten with what the program wrote (masked), and a missing
one is written where the program wrote something; check every blessed
difference by hand before committing it.
"""

import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

NUL_SIGN = "\u2400".encode()
TIMEOUT = 60  # a guard against hangs, not a measure of speed

TRACE_RE = re.compile(rb"tr [^\s()]+\(\d+\) ")
MAP_RE = re.compile(rb"^ *[0-9A-F]+(?= \S+$)", re.M)

# The files that belong to one run (the expected streams may end in ".bin"),
# and the marker of the whole case.
RUN_INPUTS = ("input", "args", "status")
RUN_STREAMS = ("output", "stderr", "combined")
STDIN_FILE_MARKER = "stdin-file"


class CaseError(Exception):
    """A case folder that does not say what to run or what to expect."""


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def load_expected(path):
    data = read_bytes(path)
    if path.endswith(".bin"):
        return data
    return data.replace(NUL_SIGN, b"\0")


def find(case, base):
    for name in (base, base + ".bin"):
        p = os.path.join(case, name)
        if os.path.exists(p):
            return p
    return None


def visible(data):
    text = data.replace(b"\0", NUL_SIGN).decode("utf-8", "backslashreplace")
    return text.splitlines(keepends=True)


def diff(what, expected, actual):
    lines = difflib.unified_diff(visible(expected), visible(actual),
                                 "expected " + what, "actual " + what)
    out = "".join(l if l.endswith("\n") else l + "\\ no newline\n" for l in lines)
    return out or "(%s differs only in bytes not shown)\n" % what


def mask(data, is_map=False):
    data = TRACE_RE.sub(b"tr @(@) ", data)
    if is_map:
        data = MAP_RE.sub(b"####", data)
    return data


def has_run(case, prefix):
    return (any(os.path.exists(os.path.join(case, prefix + base)) for base in RUN_INPUTS)
            or any(find(case, prefix + base) for base in RUN_STREAMS))


def runs_of(case):
    """The file-name prefixes of the runs: [""] for a single run."""
    if has_run(case, ""):
        return [""]
    runs = []
    n = 1
    while has_run(case, "%d." % n):
        runs.append("%d." % n)
        n += 1
    return runs


def read_args(path):
    if not os.path.exists(path):
        return []
    lines = read_bytes(path).split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return [os.fsdecode(a) for a in lines]


def bless_write(path, data):
    if path.endswith(".bin"):
        out = data
    else:
        out = data.replace(b"\0", NUL_SIGN)
    with open(path, "wb") as f:
        f.write(out)


def run_once(program, case, prefix, work, stdin_file, combined):
    """Runs the program once; returns the process, or None after a timeout."""
    args = read_args(os.path.join(case, prefix + "args"))
    inp = os.path.join(case, prefix + "input")
    stderr = subprocess.STDOUT if combined else subprocess.PIPE
    try:
        if stdin_file:
            # The program sees a regular file that it can position.
            with (open(inp, "rb") if os.path.exists(inp) else tempfile.TemporaryFile()) as fin:
                return subprocess.run([program] + args, stdin=fin, stdout=subprocess.PIPE,
                                      stderr=stderr, cwd=work, timeout=TIMEOUT)
        stdin = read_bytes(inp) if os.path.exists(inp) else b""
        return subprocess.run([program] + args, input=stdin, stdout=subprocess.PIPE,
                              stderr=stderr, cwd=work, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None


def compare(case, base, actual, bless, failures, is_map=False):
    """Compares one stream or file with its expected file, or blesses it."""
    path = find(case, base)
    expected = load_expected(path) if path else b""
    if expected == actual:
        return
    if bless:
        if path or actual:
            bless_write(path or os.path.join(case, base), actual)
    else:
        failures.append(diff(base, expected, actual))


def run_case(program, case, bless=False, stdin_file=False):
    """Runs every run of the case; returns the list of failure reports."""
    runs = runs_of(case)
    if not runs:
        raise CaseError("no runs in case " + case)
    stdin_file = stdin_file or os.path.exists(os.path.join(case, STDIN_FILE_MARKER))
    failures = []
    with tempfile.TemporaryDirectory(prefix="transcript-") as work:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True)
        for prefix in runs:
            combined = find(case, prefix + "combined") is not None
            if combined and (find(case, prefix + "output") or find(case, prefix + "stderr")):
                raise CaseError("%s: run %s has both %scombined and %soutput or %sstderr"
                                % (case, prefix or "1", prefix, prefix, prefix))
            proc = run_once(program, case, prefix, work, stdin_file, combined)
            if proc is None:
                failures.append("run %s: no end after %d s\n" % (prefix or "1", TIMEOUT))
                break
            if combined:
                compare(case, prefix + "combined", mask(proc.stdout), bless, failures)
            else:
                compare(case, prefix + "output", mask(proc.stdout), bless, failures)
                compare(case, prefix + "stderr", proc.stderr, bless, failures)
            spath = os.path.join(case, prefix + "status")
            want = int(read_bytes(spath).strip()) if os.path.exists(spath) else 0
            if proc.returncode != want:
                if bless:
                    with open(spath, "w") as f:
                        f.write("%d\n" % proc.returncode)
                else:
                    failures.append("run %s: exit status %d, expected %d\n"
                                    % (prefix or "1", proc.returncode, want))
        expect = os.path.join(case, "expect")
        if os.path.isdir(expect) and not failures:
            for name in sorted(os.listdir(expect)):
                rel = name[:-4] if name.endswith(".bin") else name
                got_path = os.path.join(work, rel)
                if not os.path.exists(got_path):
                    failures.append("file %s was not written\n" % rel)
                    continue
                actual = mask(read_bytes(got_path), is_map=(rel == "eqp.map"))
                compare(expect, rel, actual, bless, failures)
    return failures


def main():
    options = ("--bless", "--stdin-file")
    args = [a for a in sys.argv[1:] if a not in options]
    if len(args) != 2:
        print(__doc__)
        return 2
    program, case = os.path.abspath(args[0]), os.path.abspath(args[1])
    try:
        failures = run_case(program, case, bless="--bless" in sys.argv[1:],
                            stdin_file="--stdin-file" in sys.argv[1:])
    except CaseError as e:
        print(e)
        return 2
    if failures:
        sys.stdout.write("FAIL %s on %s\n" % (os.path.basename(program), case))
        for f in failures:
            sys.stdout.write(f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
