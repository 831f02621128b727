#!/usr/bin/env python3
"""The installed guides name only files that the install holds.

Usage: guide_names.py PREFIX DOCDIR

Every markdown link target and every backquoted path of each guide under
DOCDIR (a name with a slash, or a NAME.md) must exist: beside the guides,
under PREFIX (share/...), under PREFIX for /usr/..., or on the system for
another absolute path (/dev/full).  Each one missing is printed, and the
status is then 1.
"""

import os
import re
import sys

prefix, doc = sys.argv[1], sys.argv[2]
bad = []
for guide in sorted(os.listdir(doc)):
    if not guide.endswith(".md"):
        continue
    text = open(os.path.join(doc, guide), encoding="utf-8").read()
    names = re.findall(r"\]\(([^)#\s]+)\)", text)
    names += [t for t in re.findall(r"`([^`\s]+)`", text)
              if re.fullmatch(r"[\w.-]+(/[\w.-]+)+/?|[\w-]+\.md|/[\w.-]+(/[\w.-]+)+/?", t)]
    for n in names:
        if re.match(r"\w+://", n):
            continue
        if n.startswith("/usr/"):
            where = [os.path.join(prefix, n[len("/usr/"):])]
        elif n.startswith("/"):
            where = [n]
        else:
            where = [os.path.join(doc, n), os.path.join(prefix, n)]
        if not any(os.path.exists(w) for w in where):
            bad.append("%s names %s" % (guide, n))
for b in sorted(set(bad)):
    print("FAIL: " + b)
sys.exit(1 if bad else 0)
