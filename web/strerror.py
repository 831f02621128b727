#!/usr/bin/env python3
"""Writes strerror for the WebAssembly builds: the messages of this machine's
C library, by error name, so that a report such as "f: Too many open files"
reads as the native program writes it (the WebAssembly C library words some
of them otherwise).

Usage: strerror.py OUT.cc
"""
import errno
import os
import sys


def main():
    lines = [
        "// Written by web/strerror.py: this machine's C library messages by error name.",
        "#include <cerrno>",
        "#include <cstdio>",
        "#include <cstring>",
        "",
        'extern "C" char *strerror(int e) {',
        "  static char unknown[32];",
        "  switch (e) {",
        '    case 0: return const_cast<char *>("%s");' % os.strerror(0),
    ]
    for value in sorted(errno.errorcode):
        name = errno.errorcode[value]
        text = os.strerror(value).replace("\\", "\\\\").replace('"', '\\"')
        lines += ["#ifdef " + name,
                  '    case %s: return const_cast<char *>("%s");' % (name, text),
                  "#endif"]
    lines += [
        "    default: break;",
        "  }",
        '  std::snprintf(unknown, sizeof unknown, "Unknown error %d", e);',
        "  return unknown;",
        "}",
        "",
    ]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
