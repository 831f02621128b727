#!/usr/bin/env python3
"""pdflatex compiles eqtree's LaTeX, and the proofs fit an A4 page's width.

Usage: check_latex.py EQTREE LISTS_DIR

Draws, with `--format=latex --standalone`, the proofs of the combinators B
(theorem 517 of combinators.cmd: B f g x = f (g x)) and C (556: C f x y =
f y x), of S K K = I by extensionality (699 of skk.cmd) and of the example
session's f x = g x (576 of example.save); each must compile with pdflatex,
with no line or tree wider than the text (no "Overfull \\hbox" in the log)
and a page no wider than A4 (595.28 bp).  Exits 77 (skipped) when pdflatex
or the bussproofs package is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

CASES = [("combinators.cmd", "517"), ("combinators.cmd", "556"), ("skk.cmd", "699"),
         ("example.save", "576")]
A4_WIDTH = 595.28


def main():
    eqtree, lists = sys.argv[1], sys.argv[2]
    if shutil.which("pdflatex") is None or shutil.which("kpsewhich") is None:
        print("check_latex: pdflatex is not installed (texlive-latex-base): skipped")
        return 77
    if not subprocess.run(["kpsewhich", "bussproofs.sty"], capture_output=True).stdout.strip():
        print("check_latex: bussproofs.sty is not installed (texlive-science): skipped")
        return 77
    failures = []
    with tempfile.TemporaryDirectory(prefix="eqtree-latex-") as work:
        for lst, n in CASES:
            name = "%s-%s" % (lst.split(".")[0], n)
            p = subprocess.run([eqtree, "--format=latex", "--standalone", os.path.join(lists, lst), n],
                               capture_output=True, timeout=60)
            if p.returncode != 0:
                failures.append("%s: eqtree ended with %d: %r" % (name, p.returncode, p.stderr))
                continue
            with open(os.path.join(work, name + ".tex"), "wb") as f:
                f.write(p.stdout)
            # Uncompressed objects, so that the page size can be read.
            t = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                r"\pdfcompresslevel=0\pdfobjcompresslevel=0\input{%s}" % name],
                               cwd=work, capture_output=True, timeout=300)
            log = open(os.path.join(work, name + ".log"), encoding="latin-1").read()
            if t.returncode != 0:
                failures.append("%s: pdflatex failed:\n%s" % (name, log[-2000:]))
                continue
            for m in re.finditer(r"Overfull \\hbox \(([\d.]+)pt too wide\)", log):
                failures.append("%s: a line %spt wider than the text" % (name, m.group(1)))
            pdf = open(os.path.join(work, name + ".pdf"), "rb").read()
            boxes = re.findall(rb"/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\]", pdf)
            if not boxes:
                failures.append("%s: no page size in the PDF" % name)
            for b in boxes:
                width = float(b[2]) - float(b[0])
                if width > A4_WIDTH + 0.01:
                    failures.append("%s: a page %.2f bp wide, more than A4" % (name, width))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
