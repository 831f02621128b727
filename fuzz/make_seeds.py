#!/usr/bin/env python3
"""Builds the seed corpus and the scratch folder for one program.

Usage: make_seeds.py PROGRAM SEEDS_DIR SCRATCH_DIR

PROGRAM is eqprover, eqprover0, demcheck, demcheck0, eqtree or eqcheck;
the last two read the prover's command files and saved lists, so their
seeds are the prover's inputs and the lists its cases save.  Every standard input of the
program's transcript cases (and of its example session and regression
cases) becomes one seed; the files those cases provide (command files,
included files) are copied into SCRATCH_DIR, the folder the fuzzed program
runs in, so that inputs naming them reach the file-reading paths.  A few
generated seeds sit just past each nesting bound, which random mutation
would hardly reach.
"""

import hashlib
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAX_SEED = 64 * 1024  # larger inputs slow every mutation down


def case_dirs(program):
    family = "demcheck" if program.startswith("demcheck") else "eqprover"
    bases = ["tests/%s/transcripts" % family, "tests/regressions/%s" % family]
    if family == "eqprover":
        bases += ["tests/eqtree/transcripts", "tests/eqcheck/transcripts"]
    for base in bases:
        top = os.path.join(ROOT, base)
        if os.path.isdir(top):
            for name in sorted(os.listdir(top)):
                d = os.path.join(top, name)
                if os.path.isdir(d):
                    yield d
    yield os.path.join(ROOT, "examples", family)


def generated(program):
    if not program.startswith("demcheck"):
        return {
            # the expression reader past the WebAssembly bound of 4000
            # levels (the native one, 200000, is met by the regression
            # cases of a million operators), then a usable prover
            "deep-r": b"r" + b"-" * 4100 + b"\nd 1 A =KK\nq\n",
            # the equation reader past the WebAssembly bound
            "deep-eq": b"d 1 A " + b"!" * 4100 + b"=KK\n",
            # a weak reduction that never ends, S I I (S I I), once the
            # atoms have their reflexivity theorems
            "omega": b"d 1 A = I I\nd 2 A = S S\nd 3 A = K K\nr---SII--SII\nq\n",
            # a routine that calls itself
            "loop-routine": b"<boucle><boucle>\n&<boucle>\nq\n",
        }
    return {
        "deep-minus": b"-" * 4100 + b"\n",
        "deep-lambda": b"\\" * 4100 + b"0\n",
        "omega": b"$-\\-0 0 \\-0 0\n",
        "self-include": b'"seed-self"\n',
    }


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    program, seeds, scratch = sys.argv[1:]
    os.makedirs(seeds, exist_ok=True)
    os.makedirs(scratch, exist_ok=True)
    inputs = {}
    for d in case_dirs(program):
        if not os.path.isdir(d):
            continue
        for name in sorted(os.listdir(d)):
            if name == "input" or name.endswith(".input") or name.endswith(".thm"):
                inputs[os.path.basename(d) + "-" + name] = open(os.path.join(d, name), "rb").read()
        files = os.path.join(d, "files")
        if os.path.isdir(files):
            shutil.copytree(files, scratch, dirs_exist_ok=True)
            if program in ("eqtree", "eqcheck"):
                for name in sorted(os.listdir(files)):
                    path = os.path.join(files, name)
                    if os.path.isfile(path):
                        inputs[os.path.basename(d) + "-" + name] = open(path, "rb").read()
    if program in ("eqtree", "eqcheck"):
        lists = os.path.join(ROOT, "tests", "eqtree", "lists")
        for name in sorted(os.listdir(lists)) if os.path.isdir(lists) else []:
            inputs["list-" + name] = open(os.path.join(lists, name), "rb").read()
    inputs.update(generated(program))
    with open(os.path.join(scratch, "seed-self"), "wb") as f:
        f.write(b'"seed-self"')
    seen = set()
    for name, data in sorted(inputs.items()):
        if not data or len(data) > MAX_SEED:
            continue
        h = hashlib.sha1(data).hexdigest()
        if h in seen:
            continue
        seen.add(h)
        with open(os.path.join(seeds, name.replace("/", "_")), "wb") as f:
            f.write(data)
    print("%d seeds in %s" % (len(seen), seeds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
