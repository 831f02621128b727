#!/usr/bin/env python3
"""Checks of the transcript runner itself, with /bin/sh as the program run.

Each check writes a small case folder, runs it through run_case and looks
at the failures it reports: a runner that passed every case, or that lost
an argument or the kind of standard input, would let every transcript of
the suite pass unseen.
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import transcript  # noqa: E402

SH = "/bin/sh"


def script(text):
    """An args file that makes sh run TEXT."""
    return "-c\n" + text + "\n"


class RunnerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="runner-test-")
        self.case = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        path = os.path.join(self.case, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def read(self, name):
        with open(os.path.join(self.case, name), "rb") as f:
            return f.read()

    def run_case(self, **kw):
        return transcript.run_case(SH, self.case, **kw)

    def test_each_difference_fails(self):
        # A wrong output, a wrong stderr, a wrong status, an unexpected
        # stderr: each is reported, and a right case reports nothing.
        self.write("args", script("echo out; echo err >&2; exit 3"))
        self.write("output", "out\n")
        self.write("stderr", "err\n")
        self.write("status", "3\n")
        self.assertEqual(self.run_case(), [])
        for name, wrong in (("output", "other\n"), ("stderr", "other\n"), ("status", "0\n")):
            with self.subTest(name=name):
                good = self.read(name)
                self.write(name, wrong)
                self.assertEqual(len(self.run_case()), 1)
                self.write(name, good)
        os.remove(os.path.join(self.case, "stderr"))
        self.assertEqual(len(self.run_case()), 1)

    def test_args_one_per_line(self):
        # "$@" after the script's $0: the empty last line is an argument.
        self.write("args", script("printf '[%s]' \"$@\"") + "zero\none two\n\n")
        self.write("output", "[one two][]")
        self.assertEqual(self.run_case(), [])

    def test_runs_share_the_folder(self):
        # files/ is there before run 1; what run 1 writes, run 2 reads; each
        # run has its own arguments and input; expect/ is checked at the end.
        self.write("files/seed", "s\n")
        self.write("1.args", script("cat seed - > kept"))
        self.write("1.input", "one\n")
        self.write("1.output", "")
        self.write("2.args", script("cat kept; echo two >> kept"))
        self.write("2.output", "s\none\n")
        self.write("expect/kept", "s\none\ntwo\n")
        self.assertEqual(transcript.runs_of(self.case), ["1.", "2."])
        self.assertEqual(self.run_case(), [])
        self.write("expect/kept", "s\n")
        self.assertEqual(len(self.run_case()), 1)
        self.write("expect/missing", "")
        self.assertEqual(len(self.run_case()), 2)

    def test_stdin_file_marker(self):
        # Without the marker the input is a pipe; with it, a regular file,
        # also when the case has no input.
        kind = script("if [ -f /dev/stdin ]; then echo file; else echo pipe; fi; cat")
        for marker, inp, out in ((False, "x\n", "pipe\nx\n"), (True, "x\n", "file\nx\n"),
                                 (True, None, "file\n")):
            with self.subTest(marker=marker, inp=inp):
                self.write("args", kind)
                self.write("output", out)
                if inp is not None:
                    self.write("input", inp)
                elif os.path.exists(os.path.join(self.case, "input")):
                    os.remove(os.path.join(self.case, "input"))
                if marker:
                    self.write("stdin-file", "")
                self.assertEqual(self.run_case(), [])
        os.remove(os.path.join(self.case, "stdin-file"))
        self.write("output", "file\n")
        self.assertEqual(self.run_case(stdin_file=True), [])

    def test_combined_keeps_the_order(self):
        self.write("args", script("echo a; echo b >&2; echo c"))
        self.write("combined", "a\nb\nc\n")
        self.assertEqual(self.run_case(), [])
        self.write("combined", "a\nc\nb\n")
        self.assertEqual(len(self.run_case()), 1)
        self.write("output", "a\nc\n")
        with self.assertRaises(transcript.CaseError):
            self.run_case()

    def test_nul_sign_bin_and_mask(self):
        # NUL is written U+2400 in a text file, as itself in a .bin file; a
        # trace header is masked in what the program writes.
        self.write("args", script("printf 'x\\000 tr loop.cc(42) y\\n'"))
        self.write("output", "x\u2400 tr @(@) y\n")
        self.assertEqual(self.run_case(), [])
        os.remove(os.path.join(self.case, "output"))
        self.write("output.bin", b"x\0 tr @(@) y\n")
        self.assertEqual(self.run_case(), [])

    def test_bless_writes_what_was_run(self):
        self.write("args", script("printf 'x\\000\\n'; echo e >&2; exit 4"))
        self.write("output", "old\n")
        self.assertEqual(self.run_case(bless=True), [])
        self.assertEqual(self.read("output"), "x\u2400\n".encode())
        self.assertEqual(self.read("stderr"), b"e\n")
        self.assertEqual(self.read("status"), b"4\n")
        self.assertEqual(self.run_case(), [])


if __name__ == "__main__":
    unittest.main()
