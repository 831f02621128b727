#!/usr/bin/env python3
"""Transcript runner: runs one program on one case and compares it whole.

Usage: transcript.py PROGRAM CASE_DIR [--bless]

A case folder holds, for a single run:
  input         bytes fed to standard input (absent: empty input)
  output        expected standard output
  status        expected exit status, a decimal number (absent: 0)
  stderr        expected standard error (absent: it must be empty)
or, for several runs in the same folder one after the other, the same
files prefixed with the run number: 1.input, 1.output, 2.input, ...
Optional:
  files/        copied into the fresh temporary folder before the first run
  expect/       files that must exist in that folder after the last run,
                with exactly these contents

Expected text files write the NUL byte as U+2400 (the visible symbol for
NUL); a file whose name ends in ".bin" is taken byte for byte instead.
Masking, applied to what the program writes and nowhere else:
  - a trace header "tr FILE(LINE) " becomes "tr @(@) ";
  - in eqp.map, the address before each routine name becomes "####".
"""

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


def load_expected(path):
    with open(path, "rb") as f:
        data = f.read()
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
    import difflib
    lines = difflib.unified_diff(visible(expected), visible(actual),
                                 "expected " + what, "actual " + what)
    out = "".join(l if l.endswith("\n") else l + "\\ no newline\n" for l in lines)
    return out or "(%s differs only in bytes not shown)\n" % what


def mask(data, is_map=False):
    data = TRACE_RE.sub(b"tr @(@) ", data)
    if is_map:
        data = MAP_RE.sub(b"####", data)
    return data


def runs_of(case):
    if find(case, "output") or os.path.exists(os.path.join(case, "input")):
        return [""]
    runs = []
    n = 1
    while find(case, "%d.output" % n) or os.path.exists(os.path.join(case, "%d.input" % n)):
        runs.append("%d." % n)
        n += 1
    return runs


def bless_write(path, data):
    if path.endswith(".bin"):
        out = data
    else:
        out = data.replace(b"\0", NUL_SIGN)
    with open(path, "wb") as f:
        f.write(out)


def main():
    args = [a for a in sys.argv[1:] if a != "--bless"]
    bless = "--bless" in sys.argv[1:]
    if len(args) != 2:
        print(__doc__)
        return 2
    program, case = os.path.abspath(args[0]), os.path.abspath(args[1])
    runs = runs_of(case)
    if not runs:
        print("no runs in case " + case)
        return 2
    failures = []
    with tempfile.TemporaryDirectory(prefix="transcript-") as work:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True)
        for prefix in runs:
            inp = os.path.join(case, prefix + "input")
            stdin = open(inp, "rb").read() if os.path.exists(inp) else b""
            try:
                proc = subprocess.run([program], input=stdin, cwd=work,
                                      capture_output=True, timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                failures.append("run %s: no end after %d s" % (prefix or "1", TIMEOUT))
                break
            out, err = mask(proc.stdout), proc.stderr
            checks = [("output", out), ("stderr", err)]
            for base, actual in checks:
                path = find(case, prefix + base)
                expected = load_expected(path) if path else b""
                if expected != actual:
                    if bless and (path or actual):
                        bless_write(path or os.path.join(case, prefix + base), actual)
                    else:
                        failures.append(diff(prefix + base, expected, actual))
            spath = os.path.join(case, prefix + "status")
            want = int(open(spath).read().strip()) if os.path.exists(spath) else 0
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
                actual = mask(open(got_path, "rb").read(), is_map=(rel == "eqp.map"))
                expected = load_expected(os.path.join(expect, name))
                if actual != expected:
                    if bless:
                        bless_write(os.path.join(expect, name), actual)
                    else:
                        failures.append(diff(rel, expected, actual))
    if failures:
        sys.stdout.write("FAIL %s on %s\n" % (os.path.basename(program), case))
        for f in failures:
            sys.stdout.write(f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
