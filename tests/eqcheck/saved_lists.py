#!/usr/bin/env python3
"""Every theorem list that the suite's sessions save is checked by eqcheck.

Usage: saved_lists.py EQPROVER EQCHECK SOURCE_DIR

Each case folder of the prover's transcripts and each example session is run
again on EQPROVER in a fresh folder (its files/ copied in, its runs in
order, as the runner does), and every file that the runs write, but the map
file, is a saved list: eqcheck must find that it holds.  The lists kept in
the tree (the expected saved files of the cases and of the library,
eqtree's lists) are
checked too.  The few lists that are meant to hold a fault (a failed
transitivity saved on purpose) are named in FAULTY with the fault lines
eqcheck must print for them, and nothing else.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# list -> the fault lines expected (":LINE: ..." after the list's name).
# Each is a session that saves a failed transitivity on purpose, to show
# that the replay refuses its line; the list then rests on a failed step.
FAILED_STEP = "theorem %d (? -> I = I) does not follow: a failed transitivity proves nothing"
FAULTY = {
    "tests/eqprover/transcripts/replayed-list-exit-status/bad": [":3: " + FAILED_STEP % 3],
    "tests/eqprover/transcripts/replayed-list-exit-status/expect/bad": [":3: " + FAILED_STEP % 3],
    "tests/eqprover/transcripts/save-load/saved": [":5: " + FAILED_STEP % 10],
    "tests/eqprover/transcripts/save-load/expect/saved": [":5: " + FAILED_STEP % 10],
    "tests/eqtree/lists/failed.save": [":3: " + FAILED_STEP % 3],
}
NUL_SIGN = "\u2400".encode()


def runs(case):
    """The standard inputs of the case's runs, in order."""
    if os.path.exists(os.path.join(case, "input")) or not os.path.exists(
            os.path.join(case, "1.input")):
        path = os.path.join(case, "input")
        yield open(path, "rb").read() if os.path.exists(path) else b""
        return
    n = 1
    while any(os.path.exists(os.path.join(case, "%d.%s" % (n, k)))
              for k in ("input", "output", "args", "status")):
        path = os.path.join(case, "%d.input" % n)
        yield open(path, "rb").read() if os.path.exists(path) else b""
        n += 1


def snapshot(folder):
    seen = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path):
                seen[os.path.relpath(path, folder)] = open(path, "rb").read()
    return seen


def saved_by(prover, case):
    """The files the case's runs write: {relative name: bytes}."""
    with tempfile.TemporaryDirectory() as work:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True, symlinks=True)
        before = snapshot(work)
        for data in runs(case):
            subprocess.run([prover], input=data, cwd=work, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120)
        after = snapshot(work)
    return {name: body for name, body in after.items()
            if name != "eqp.map" and before.get(name) != body}


def check(eqcheck, label, body, failures):
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "list")
        with open(path, "wb") as f:
            f.write(body)
        proc = subprocess.run([eqcheck, "list"], cwd=work, capture_output=True, timeout=120)
    lines = proc.stdout.decode("latin-1").splitlines()
    faults = [l[len("list"):] for l in lines[:-1]]
    expected = FAULTY.get(label, [])
    want_status = 1 if expected else 0
    if proc.returncode != want_status or faults != expected or proc.stderr:
        failures.append("%s: status %d, faults %r, stderr %r" %
                        (label, proc.returncode, faults, proc.stderr))
    return lines[-1] if lines else ""


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    prover, eqcheck, source = (os.path.abspath(a) for a in sys.argv[1:])
    cases = sorted(glob.glob(os.path.join(source, "tests/eqprover/transcripts/*/")))
    cases += sorted(c for c in glob.glob(os.path.join(source, "examples/*/"))
                    if os.path.basename(c.rstrip("/")).startswith("eqprover"))
    cases += sorted(glob.glob(os.path.join(source, "examples/library/*/")))
    failures, checked, seen = [], 0, set()
    for case in cases:
        name = os.path.relpath(case, source).rstrip("/")
        for file, body in sorted(saved_by(prover, case).items()):
            label = "%s/%s" % (name, file)
            print("%s: %s" % (label, check(eqcheck, label, body, failures)))
            checked += 1
            seen.add(label)
    kept = glob.glob(os.path.join(source, "tests/*/transcripts/*/expect/*"))
    kept += glob.glob(os.path.join(source, "examples/library/*/expect/*"))
    kept += glob.glob(os.path.join(source, "tests/eqtree/lists/*.save"))
    for path in sorted(kept):
        body = open(path, "rb").read()
        if "/expect/" in path:
            body = body.replace(NUL_SIGN, b"\0")  # written as the runner writes NUL
        if not re.match(rb"d \d+: ", body):
            continue  # the map file, a command file, a file that is no list
        label = os.path.relpath(path, source)
        print("%s: %s" % (label, check(eqcheck, label, body, failures)))
        checked += 1
        seen.add(label)
    failures += ["%s: named as faulty but not saved" % l for l in FAULTY if l not in seen]
    print("%d lists checked" % checked)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
