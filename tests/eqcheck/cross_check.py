#!/usr/bin/env python3
"""eqcheck against the prover's replay: over generated sessions, both say
the same of which saved lists hold, except for the two documented
differences.

Usage: cross_check.py EQPROVER EQCHECK [CASES [SEED]]

Each generated session enters the reflexivity axioms and a few random
axioms, then applies random rules by theorem entry (d N R p...), reduces
random terms (r), sometimes writes a slot again, and saves the list.  The
list is then replayed (eqprover < list: status 0 when it replays without a
message) and checked (eqcheck list: status 0 when it holds).  They must
agree, except
- when the session wrote a slot again after it was filled: a theorem that
  used it may no longer follow from what the list records, while the
  replay re-derives it from the new slot without a message; eqcheck may
  then refuse a list that the replay accepts, never the other way round;
- when a theorem of the list has a premiss with a higher number, saved
  after it: the replay meets the premiss's slot still empty and refuses
  the list, while eqcheck reads the whole list first and may accept it.
Each difference is also shown by a fixed session below, with its outputs,
and the random sessions must meet each kind of list.
"""

import os
import random
import re
import subprocess
import sys
import tempfile

ATOMS = "IKSxyz^"
RULES = {"s": 1, "I": 1, "1": 1, "a": 2, "K": 2, "N": 2, "t": 2, "S": 3, "^": 3}

# (name, session, replay status, eqcheck output with "list" as the name)
FIXED = [
    ("written-again", "d 1 A = x x\nd 2 A = x y\nd 3 s 2\nd 2 A = x z\ns list\nq\n", 0,
     "list:3: theorem 3 (s 2 -> y = x) does not follow: by s its left side is z, not y\n"
     "list: 3 theorems checked (2 axioms, 1 derived): 1 fault, 2 hold; "
     "the derived rest on 1 axiom\n"),
    ("premiss-later", "d 1 A = x y\nd 600 s 1\nd 5 s 600\ns list\nq\n", 1,
     "list: 3 theorems checked (1 axiom, 2 derived): all hold; the derived rest on 1 axiom\n"),
    ("circle", "d 5 A = x y\nd 6 s 5\nd 5 s 6\ns list\nq\n", 1,
     "list:1: theorem 5 (s 6 -> x = y) does not follow: it rests on itself: 5 -> 6 -> 5\n"
     "list: 2 theorems checked (0 axioms, 2 derived): 1 fault, 0 hold; "
     "the derived rest on 0 axioms\n"),
]


def term(rng, depth):
    if depth == 0 or rng.random() < 0.35:
        return rng.choice(ATOMS)
    if rng.random() < 0.2:  # a binder: (^ v) applied to a term
        return "--^" + rng.choice("xyz") + term(rng, depth - 1)
    return "-" + term(rng, depth - 1) + term(rng, depth - 1)


def redex(rng):
    a, b, c = (term(rng, 1) for _ in range(3))
    return rng.choice(["-I" + a, "--K" + a + b, "---S" + a + b + c, "---SKK" + a])


def session(rng):
    """A session's commands, and whether it wrote a slot a second time."""
    lines = ["d %d A = %s %s" % (i + 1, c, c) for i, c in enumerate(ATOMS)]
    filled = list(range(1, len(ATOMS) + 1))
    sym_of = {}
    entered = set(filled)
    again = False
    for n in range(len(filled) + 1, len(filled) + 1 + rng.randint(1, 4)):
        right = term(rng, 2)
        if rng.random() < 0.4:  # a binder over a variable, bound or not
            right = "--^%s-%s%s" % (rng.choice("xyz"), rng.choice("xyz"), term(rng, 1))
        lines.append("d %d A = %s %s" % (n, term(rng, 2), right))
        filled.append(n)
        entered.add(n)
    for _ in range(rng.randint(2, 12)):
        kind = rng.random()
        if kind < 0.2:
            lines.append("r " + redex(rng))
            continue
        if kind < 0.24 and len(filled) > len(ATOMS):
            n = rng.choice(filled[len(ATOMS):])
            lines.append("d %d A = %s %s" % (n, term(rng, 2), term(rng, 2)))
            again = True
            continue
        fresh = 11 + len(entered)  # mostly a new slot above every premiss
        n = fresh if rng.random() < 0.9 else rng.randint(1, fresh)
        rule = rng.choice(list(RULES))
        if rule == "t" and sym_of and rng.random() < 0.7:
            m = rng.choice(list(sym_of))
            ps = [sym_of[m], m] if rng.random() < 0.5 else [m, sym_of[m]]
        elif rule == "^" and rng.random() < 0.7:  # a variable replaced, as the rule is meant
            ps = [rng.choice([4, 5, 6]), rng.choice(filled), rng.choice(filled)]
        else:
            pool = filled + ([rng.randint(501, 510)] if rng.random() < 0.05 else [])
            ps = [rng.choice(pool) for _ in range(RULES[rule])]
        lines.append("d %d %s %s" % (n, rule, " ".join(map(str, ps))))
        if n in entered:
            again = True
        entered.add(n)
        if all(p in filled for p in ps):
            if n not in filled:
                filled.append(n)
            sym_of.pop(n, None)
            if rule == "s":
                sym_of[n] = ps[0]
    lines += ["s list", "q"]
    return "\n".join(lines) + "\n", again


def later_premiss(listing):
    """Whether a line of the list names a premiss above its own number."""
    for line in listing.split(b"\n"):
        m = re.match(rb"d (\d+): [^A] ((?:\d+ )*)->", line)
        if m and any(int(p) > int(m.group(1)) for p in m.group(2).split()):
            return True
    return False


def run_both(prover, eqcheck, text, work):
    subprocess.run([prover], input=text.encode(), cwd=work, stdout=subprocess.DEVNULL,
                   timeout=60, check=False)
    path = os.path.join(work, "list")
    listing = open(path, "rb").read()
    with open(path, "rb") as f:
        replay = subprocess.run([prover], stdin=f, cwd=work, stdout=subprocess.DEVNULL,
                                timeout=60).returncode
    checked = subprocess.run([eqcheck, "list"], cwd=work, capture_output=True, timeout=60)
    return listing, replay, checked


def main():
    if len(sys.argv) not in (3, 4, 5):
        print(__doc__)
        return 2
    prover, eqcheck = (os.path.abspath(p) for p in sys.argv[1:3])
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 22
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, text, replay_status, out in FIXED:
            _, replay, checked = run_both(prover, eqcheck, text, work)
            if replay != replay_status or checked.stdout.decode() != out or checked.stderr:
                failures.append("%s: replay %d, eqcheck %d:\n%s" % (
                    name, replay, checked.returncode, checked.stdout.decode()))
        rng = random.Random(seed)
        seen = {}
        for i in range(cases):
            text, again = session(rng)
            listing, replay, checked = run_both(prover, eqcheck, text, work)
            if replay not in (0, 1) or checked.returncode not in (0, 1) or checked.stderr:
                failures.append("case %d: replay %d, eqcheck %d %r\n%s" % (
                    i, replay, checked.returncode, checked.stderr, text))
                continue
            later = later_premiss(listing)
            kind = ("written-again" if again else "") + ("premiss-later" if later else "")
            kind = kind or "plain"
            verdict = (replay, checked.returncode)
            seen.setdefault(kind, {}).setdefault(verdict, 0)
            seen[kind][verdict] += 1
            if kind == "plain":
                ok = replay == checked.returncode
            elif kind == "written-again":
                ok = checked.returncode >= replay
            elif kind == "premiss-later":
                ok = replay == 1
            else:
                ok = True  # both differences at once: either may decide
            if not ok:
                failures.append("case %d (%s): replay %d, eqcheck %d\n%s%s" % (
                    i, kind, replay, checked.returncode, text,
                    checked.stdout.decode("latin-1")))
    for kind in sorted(seen):
        print("%s: (replay, eqcheck) statuses met, times: %s" % (kind, sorted(seen[kind].items())))
    wanted = {"plain": {(0, 0), (1, 1)}, "written-again": {(0, 1)}, "premiss-later": {(1, 0)}}
    for kind, verdicts in wanted.items():
        met = set(seen.get(kind, {}))
        if not verdicts <= met:
            failures.append("%s: the sessions never met %s" % (kind, sorted(verdicts - met)))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
