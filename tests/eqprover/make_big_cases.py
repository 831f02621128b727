#!/usr/bin/env python3
"""Writes the transcript cases that fill the prover's tables.

Their inputs and outputs run to thousands of lines, so they are written by
this script from the reasoning below instead of by hand.  Run it from any
folder; it rewrites transcripts/theorem-table-full, node-table-full and
lambda-runaway (or writes them into the folder given as argument).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from casegen import NUL, PROVER_BANNER as BANNER, output_folder, write_case  # noqa: E402

HERE = output_folder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "transcripts"))


def case(name, inp, out, status=0):
    write_case(os.path.join(HERE, name), inp, out, status)


def theorem_table_full():
    # Axioms I = I, K = K, S = S in slots 1 to 3; slots 501 to 2990 hold
    # z = z, entered silently (F 70 clears bit 0x0004).  Nine slots are
    # left for the reduction of S I I (S I I), written B B with B = S I I:
    #   2991 S I = S I             congruence of S = S and I = I
    #   2992 B = B                 congruence of 2991 and I = I: B is normal
    #   2993 B B = I B (I B)       the S step
    #   2994, 2995 I B = B         the two I steps of case 7
    #   2996 I B (I B) = B B       their congruence; B B is reduced again:
    #   2997 B B = I B (I B)       the S step once more
    #   2998, 2999 I B = B         (their congruence finds 2996)
    # and the next S step finds no slot: the message and the whole list.
    # That reduction of B B gives -1, so the case 7 above it returns its
    # congruence 2996 ("Membre droit irreductible"), and the S step 2997
    # joins it by a transitivity, which meets the full table: the message
    # and the list a second time.  One level up the same: the congruence
    # 2996 is returned, and the transitivity of 2993 and 2996 meets the
    # full table a third time.  The command has no theorem.
    # Then every rule applied by a routine meets the full table again, and
    # leaves the stack as it was: @ shows 2, the number pushed last.
    B_pfr, B_pe = "--SII", "((S%s I%s) I%s)" % (NUL, NUL, NUL)
    IB_pfr, IB_pe = "-I" + B_pfr, "(I%s %s)" % (NUL, B_pe)
    BB_pfr, BB_pe = "-" + B_pfr + B_pfr, "(%s %s)" % (B_pe, B_pe)
    IBIB_pfr, IBIB_pe = "-" + IB_pfr + IB_pfr, "(%s %s)" % (IB_pe, IB_pe)

    def line(n, rest):
        return "d %d: %s\n" % (n, rest)

    ax = [line(1, "A = I I -> I%s = I%s." % (NUL, NUL)),
          line(2, "A = K K -> K%s = K%s." % (NUL, NUL)),
          line(3, "A = S S -> S%s = S%s." % (NUL, NUL))]
    fill = [line(n, "A = z z -> z%s = z%s." % (NUL, NUL)) for n in range(501, 2991)]
    s_step = "S 1 1 2992 -> %s = %s ; %s = %s." % (BB_pfr, IBIB_pfr, BB_pe, IBIB_pe)
    i_step = "I 2992 -> %s = %s ; %s = %s." % (IB_pfr, B_pfr, IB_pe, B_pe)
    made = [line(2991, "a 3 1 -> -SI = -SI ; (S%s I%s) = (S%s I%s)." % (NUL, NUL, NUL, NUL)),
            line(2992, "a 2991 1 -> %s = %s ; %s = %s." % (B_pfr, B_pfr, B_pe, B_pe)),
            line(2993, s_step), line(2994, i_step), line(2995, i_step),
            line(2996, "a 2994 2995 -> %s = %s ; %s = %s." % (IBIB_pfr, BB_pfr, IBIB_pe, BB_pe)),
            line(2997, s_step), line(2998, i_step), line(2999, i_step)]
    full = "Erreur: debordement table des theoremes\n" + "".join(ax + fill + made)

    inp = "d 1 A = I I\nd 2 A = K K\nd 3 A = S S\nF 70\n"
    inp += "".join("d %d A = z z\n" % n for n in range(501, 2991))
    inp += "F 74\nr ---SII--SII\nt 2996\n& T1 rs T2 rs @\n&T3@\n"
    out = BANNER + "".join(ax)
    out += full * 3 + "*** Aucun theoreme -1\n"
    out += made[5]
    out += full + full + ax[1]
    out += ax[2]
    case("theorem-table-full", inp, out, status=1)  # the full table is a failure


def full_table_reduction_goes_on():
    # Slots 501 to 2998 hold I = I; the axioms K = K, S = S and x = x are
    # in slots 2 to 4.  The reduction of S K K x finds the reflexivity
    # theorems of K, K and x, and its S step takes slot 2999:
    #   2999 S K K x = K x (K x)
    # The contractum is a K redex: x is reduced (theorem 4), then K x by
    # congruence of K = K and x = x, which finds no theorem below slot 2999
    # and meets the full table: the message and the whole list, and -1.
    # The K step gets no theorem, so the further reduction of the contractum
    # fails and the S step is the result: theorem 2999, printed and made
    # current; ' pushes it and @ prints the top of the stack.
    def line(n, rest):
        return "d %d: %s\n" % (n, rest)

    ax = [line(2, "A = K K -> K%s = K%s." % (NUL, NUL)),
          line(3, "A = S S -> S%s = S%s." % (NUL, NUL)),
          line(4, "A = x x -> x%s = x%s." % (NUL, NUL))]
    fill = [line(n, "A = I I -> I%s = I%s." % (NUL, NUL)) for n in range(501, 2999)]
    s_step = line(2999, "S 2 2 4 -> ---SKKx = --Kx-Kx ; (((S{0} K{0}) K{0}) x{0}) = "
                        "((K{0} x{0}) (K{0} x{0})).".format(NUL))
    inp = "d 2 A = K K\nd 3 A = S S\nd 4 A = x x\nF 70\n"
    inp += "".join("d %d A = I I\n" % n for n in range(501, 2999))
    inp += "F 74\nr ---SKKx\n'\n&@\n"
    out = BANNER + "".join(ax)
    out += "Erreur: debordement table des theoremes\n" + "".join(ax + fill + [s_step])
    out += s_step + s_step
    case("full-table-reduction-goes-on", inp, out, status=1)  # the full table is a failure


def search_index_rebuilt():
    # Slot 5 is entered 6100 times, each time with a new pair of atoms, so
    # the search index holds 6100 keys, past the 6000 at which it is built
    # again from the table.  Slot 5 stated x = x for a while (the pair x x
    # comes early) and was overwritten since.  After the rebuild:
    #   c x      finds axiom 7, not slot 5: x = x
    #   c -xx    no theorem x x = x x; the congruence of 7 with itself: 501
    #   c -xx    501 is the slot filled last, not searched: 502
    #   c -xx    finds 501, the lowest
    #   t 5      the last pair entered
    chars = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
             "!#$&()*+,./:;?@[]^_{|}~")
    pairs = [(a, b) for a in chars for b in chars][:6100]
    assert pairs.index(("x", "x")) < 6000
    x, xx_pe = "x" + NUL, "(x%s x%s)" % (NUL, NUL)
    ax7 = "d 7: A = x x -> %s = %s.\n" % (x, x)
    cong = "a 7 7 -> -xx = -xx ; %s = %s.\n" % (xx_pe, xx_pe)
    last = pairs[-1]
    inp = "d 7 A = x x\nF 70\n" + "".join("d 5 A = %s %s\n" % p for p in pairs)
    inp += "F 74\nc x\nc -xx\nc -xx\nc -xx\nt 5\n"
    out = BANNER + ax7 + ax7 + "d 501: " + cong + "d 502: " + cong + "d 501: " + cong
    out += "d 5: A = %s %s -> %s%s = %s%s.\n" % (last[0], last[1], last[0], NUL, last[1], NUL)
    case("search-index-rebuilt-past-6000-keys", inp, out)


def narrative_indented_whole():
    # E_k is I applied k times to x, E_0 = x; reading E_30 builds E_1 to
    # E_30 as nodes 0 to 29.  With the narrative on, each reduction raises
    # the level by one around its header line and one more inside, and a
    # line is indented by " | " once more than its level.  E_k is reduced at
    # depth d = 30 - k: its lines have 2 + 2d bars, the search for x = x at
    # the bottom 63.  Going up, E_k = x is the I step on E_(k-1) = x: theorem
    # 500 + k, premiss 500 + k - 1 (axiom 2 for E_1).
    def e_pfr(k):
        return "-I" * k + "x"

    def bars(n):
        return " | " * n

    x = -32648  # the atom x, 0x8078, as a signed number
    inp = "d 1 A = I I\nd 2 A = x x\nF 1074\nr %s\n" % e_pfr(30)
    out = BANNER + "d 1: A = I I -> I%s = I%s.\n" % (NUL, NUL)
    out += "d 2: A = x x -> x%s = x%s.\n" % (NUL, NUL)
    for d in range(30):
        k = 30 - d
        out += "%sReduction expr %d = %s : -Ix = x.\n" % (bars(2 + 2 * d), k - 1, e_pfr(k))
    out += "%sReduction expr %d = x : atome.\n" % (bars(62), x)
    out += "%schercher: x = %d = x y = %d = x\n" % (bars(63), x, x)
    out += "%sResultat reduction expr %d = x : \n" % (bars(62), x)
    for d in range(29, -1, -1):
        k = 30 - d
        out += "%sResultat reduction expr %d = %s : \n" % (bars(2 + 2 * d), k - 1, e_pfr(k))
    pe = "(I%s " % NUL * 30 + "x" + NUL + ")" * 30
    out += "d 530: I 529 -> %s = x ; %s = x%s.\n" % (e_pfr(30), pe, NUL)
    case("narrative-indented-whole-past-fifty-levels", inp, out)


def node_table_full():
    # x-x-...-xy with 1500 applications fills the node table exactly: each
    # (x (x ... (x y))) is new.  The right side -xy is the innermost node,
    # found by sharing, so theorem 2 is stored.  The next new node overflows:
    # the message, the theorem list, status 255.
    n = 1500
    left_pfr = "-x" * n + "y"
    left_pe = ("(x%s " % NUL) * n + "y" + NUL + ")" * n
    t1 = "d 1: A = x x -> x%s = x%s.\n" % (NUL, NUL)
    t2 = "d 2: A = %s -xy -> %s = (x%s y%s).\n" % (left_pfr, left_pe, NUL, NUL)
    inp = "d 1 A = x x\nd 2 A = %s -xy\nd 3 A = -yy y\nd 4 A = y y\n" % left_pfr
    out = BANNER + t1 + t2 + "Debordement de la table des expressions\n" + t1 + t2
    case("node-table-full", inp, out, status=255)


def lambda_runaway():
    # W = ^ x (x x); the lambda normalisation of W W never ends: every level
    # reduces x, x x (501, then found) and W (502 ^ x = ^ x, 503 W = W, then
    # found), makes the ^ step W W = W W in the next slot and reduces W W
    # again.  Slots 504 to 2999 take one step each; the next step finds the
    # table full: the message and the list.  That level gives -1, the level
    # above returns its one step (2999), and each level above that has a
    # trivial contractum and returns its own step: the left side reduces
    # by 504, W W = W W.  The right side y has no reflexivity theorem (-1),
    # and the command goes on with its steps: the symmetry of 504 finds the
    # table full, the message and the list a second time; both
    # transitivities get -1 and the command has no theorem.
    W_pfr = "--^x-xx"
    W_pe = "((^%s x%s) (x%s x%s))" % (NUL, NUL, NUL, NUL)
    WW_pfr, WW_pe = "-" + W_pfr + W_pfr, "(%s %s)" % (W_pe, W_pe)
    xx_pe = "(x%s x%s)" % (NUL, NUL)
    ax = ["d 1: A = x x -> x%s = x%s.\n" % (NUL, NUL),
          "d 2: A = ^ ^ -> ^%s = ^%s.\n" % (NUL, NUL),
          "d 3: A = %s y -> %s = y%s.\n" % (WW_pfr, WW_pe, NUL)]
    made = ["d 501: a 1 1 -> -xx = -xx ; %s = %s.\n" % (xx_pe, xx_pe),
            "d 502: a 2 1 -> -^x = -^x ; (^%s x%s) = (^%s x%s).\n" % (NUL, NUL, NUL, NUL),
            "d 503: a 502 501 -> %s = %s ; %s = %s.\n" % (W_pfr, W_pfr, W_pe, W_pe)]
    step = "^ 1 501 503 -> %s = %s ; %s = %s.\n" % (WW_pfr, WW_pfr, WW_pe, WW_pe)
    made += ["d %d: %s" % (n, step) for n in range(504, 3000)]
    inp = "d 1 A = x x\nd 2 A = ^ ^\nd 3 A = %s y\n^ 3\nt 2999\n" % WW_pfr
    full = "Erreur: debordement table des theoremes\n" + "".join(ax + made)
    out = BANNER + "".join(ax) + full + full
    out += "*** Aucun theoreme -1\n" + made[-1]
    case("lambda-runaway", inp, out, status=1)  # the full table is a failure


if __name__ == "__main__":
    theorem_table_full()
    full_table_reduction_goes_on()
    search_index_rebuilt()
    narrative_indented_whole()
    node_table_full()
    lambda_runaway()
