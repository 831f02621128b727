"""Workload generators for bench/run.

Each generator returns the text of one input (or one file).  The sizes are
parameters, so that bench/run can make a full workload and its half-size
variant from the same generator.  Where a workload fills a table, bench/run
first finds how many commands the full run gets through (a probe run) and
gives the half variant half of them.
"""

import string

LETTERS = string.ascii_lowercase

# Reflexivity axioms of the combinators and of the letters a to z, stored
# silently (F 70 clears bit 0x0004, F 74 sets it again), so that every line
# after the banner is a command's result.  Slots 1 to 3 hold I = I, K = K
# and S = S, slots 10 to 35 the letters; the theorems that commands make
# start at 501 as usual.
def prover_axioms(extra=()):
    lines = ["F 70", "d 1 A = I I", "d 2 A = K K", "d 3 A = S S"]
    lines += ["d %d A = %s %s" % (10 + i, c, c) for i, c in enumerate(LETTERS)]
    lines += list(extra)
    return lines + ["F 74"]


def letter_pairs():
    return [(u, v) for u in LETTERS for v in LETTERS if u != v]


def dump(half):
    """The full run ends by dumping the whole table (the overflow message and
    the theorem list); the half run, which stops short of the overflow, dumps
    its half-filled table with s - so that it does half of the same work."""
    return ["s -"] if half else []


def prover_theorems(n_commands, half=False):
    """Reductions that fill the theorem table and no more than a few nodes:
    S K K v over the letters in turn.  The first round makes the nodes; later
    rounds find them and make three theorems each (S step, K step, their
    transitivity)."""
    lines = prover_axioms()
    lines += ["r ---SKK%s" % LETTERS[i % len(LETTERS)] for i in range(n_commands)]
    return "\n".join(lines + dump(half) + ["q"]) + "\n"


def prover_nodes(n_commands, half=False):
    """Reductions over distinct expressions S K u v (u v two different
    letters): each makes about three nodes (S K u v, u v, K v (u v)) and four
    theorems, so the node table fills first and the run ends with status
    255."""
    pairs = letter_pairs()
    lines = prover_axioms()
    lines += ["r ---SK%s%s" % pairs[i % len(pairs)] for i in range(n_commands)]
    return "\n".join(lines + dump(half) + ["q"]) + "\n"


def prover_saved_session():
    """The session whose theorem list the replay workload loads: 300
    reductions over distinct expressions, then 400 repeated ones, about 2,400
    theorems in all, saved with s."""
    pairs = letter_pairs()
    lines = prover_axioms()
    lines += ["r ---SK%s%s" % pairs[i] for i in range(300)]
    lines += ["r ---SKK%s" % LETTERS[i % len(LETTERS)] for i in range(400)]
    lines += ["s saved.eqp", "q"]
    return "\n".join(lines) + "\n"


def prover_replay():
    return "l saved.eqp\nq\n"


def half_theorem_list(text):
    """The first half of a saved theorem list (slot order, so every premiss
    comes before the theorems that use it)."""
    lines = [l for l in text.split("\n") if l.startswith("d ")]
    return "\n".join(lines[: len(lines) // 2]) + "\n"


# One round of the proof session: the commands of an ordinary working
# session (reductions, reflexivity, abstraction, normalisation, a routine,
# showing a theorem), over the letters u, v, w.
SESSION_ROUND = [
    "r ---SKK{u}",
    "r --K{u}{v}",
    "r ---S{u}{v}{w}",
    "c -{u}{v}",
    "a {u} -{v}{u}",
    "a {u} -{v}-{w}{u}",
    "r ---S-K{v}{w}{u}",
    "= 4",
    "&<skk>",
    "t 4",
    "r --{u}-I{v}-I{w}",
]


def prover_session(n_commands):
    """A few hundred proof commands, rounds of SESSION_ROUND over changing
    letters."""
    x = 10 + LETTERS.index("x")
    lines = prover_axioms(["d 4 A = --Kxy x"])
    # S K K x = x built by the rules, as a routine (K = K in 2, x = x in x).
    lines.append("<skk> T{x} T2 ra  T{x} rK  T{x} T2 T2 rS  rt @".format(x=x))
    cmds = []
    i = 0
    while len(cmds) < n_commands:
        u = LETTERS[i % 26]
        v = LETTERS[(i * 7 + 1) % 26]
        w = LETTERS[(i * 11 + 3) % 26]
        if len({u, v, w}) == 3:
            cmds += [c.format(u=u, v=v, w=w) for c in SESSION_ROUND]
        i += 1
    return "\n".join(lines + cmds[:n_commands] + ["q"]) + "\n"


def demcheck_pool(n_lines):
    """Reductions over fresh names, so that every line takes new nodes and the
    pool fills ("Memory full")."""
    forms = [
        "$--\\\\1 a{i} b{i}",
        "$-\\0 -\\0 -\\0 a{i}",
        "@#-\\0 a{i} b{i}",
        "&*-\\0 -\\0 -\\0 c{i}",
        "`#a{i} b{i} $--\\\\1 a{i} d{i}",
    ]
    lines = [forms[i % len(forms)].format(i=i) for i in range(n_lines)]
    return "\n".join(lines + ["."]) + "\n"


# Small demonstrations of an ordinary session: each form of the notation
# once, with the definitions and reductions of the user guide.
DEMCHECK_ROUND = [
    "-\\0 K",
    "_\\0 K",
    "~\\0 K",
    "\\0",
    "3",
    "%\\-1 0 K",
    "#a b",
    "// #a b #c b",
    "/< #a b #a c",
    "&-#a b #c d",
    "&$#-\\0 K b",
    "-!\\0 K",
    "&r-\\0 K",
    "&R-\\0 -\\0 K",
    "&N5",
    "<#a b",
    ">-\\0 K",
    "^x -x x ",
    ": I \\0",
    "-I K",
    "$-\\0 -\\0 K",
    "$--\\\\1 a b",
    "@#-I a b",
    "&*-\\0 -\\0 -\\0 K",
    "`#K S $-K -K K",
    ": twice ^f ^x -f -f x ",
    "&*--twice I a",
    ">---S K K c",
    "-*sym #a b",
]


def demcheck_session(n_lines):
    lines = [DEMCHECK_ROUND[i % len(DEMCHECK_ROUND)] for i in range(n_lines)]
    return "\n".join(lines + ["."]) + "\n"


def doubling(n):
    """n axioms, each side twice the one before: theorem t's left side
    prints as about 2^t bytes (542 bytes of commands for 30)."""
    lines = ["F 70", "d 1 A = x x"]
    for t in range(2, n + 1):
        lines.append("d %d A = -<%d<%d x" % (t, t - 1, t - 1))
    return "\n".join(lines) + "\n"
