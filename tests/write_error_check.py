"""The run-and-check loop that every program's write_error.py shares.

A run whose standard output is a full device (/dev/full) or closed must end
with status 1 and exactly one line on its standard error,
"PROGRAM: error writing the standard output: REASON"; the same run with
/dev/null as its output ends with its usual status and writes nothing on
the standard error.  A script makes one Checks for its program, calls
failing and good for each run it wants checked, and returns report().
"""

import os
import subprocess
import tempfile

MESSAGE = "%s: error writing the standard output: %s\n"
FULL = ("/dev/full", "No space left on device")
CLOSED = ("closed", "Bad file descriptor")


def close_stdout():
    os.close(1)


class Checks:
    def __init__(self, program):
        self.program = program
        self.name = os.path.basename(program)
        self.failures = []

    def run(self, args, data=None, stdout=None, closed=False, as_file=False, cwd=None):
        """One run on data (bytes; None for /dev/null as the input), from a
        pipe or, with as_file, from a file."""
        command = [self.program] + list(args)
        streams = dict(stdout=stdout, stderr=subprocess.PIPE, cwd=cwd, timeout=60,
                       preexec_fn=close_stdout if closed else None)
        if data is None:
            return subprocess.run(command, stdin=subprocess.DEVNULL, **streams)
        if not as_file:
            return subprocess.run(command, input=data, **streams)
        with tempfile.TemporaryFile() as f:
            f.write(data)
            f.seek(0)
            return subprocess.run(command, stdin=f, **streams)

    def failing(self, how, args, data=None, ways=(FULL, CLOSED), **kw):
        """The run to each output of ways fails with status 1 and the message."""
        for where, cause in ways:
            if where == FULL[0]:
                with open("/dev/full", "wb") as full:
                    proc = self.run(args, data, stdout=full, **kw)
            else:
                proc = self.run(args, data, closed=True, **kw)
            want = (MESSAGE % (self.name, cause)).encode()
            if proc.returncode != 1 or proc.stderr != want:
                self.failures.append("%s to %s: status %d, stderr %r; expected 1, %r"
                                     % (how, where, proc.returncode, proc.stderr, want))

    def good(self, how, args, data=None, status=0, **kw):
        """The run to /dev/null ends with status and an empty standard error."""
        proc = self.run(args, data, stdout=subprocess.DEVNULL, **kw)
        if proc.returncode != status or proc.stderr:
            self.failures.append("%s to /dev/null: status %d, stderr %r; expected %d"
                                 % (how, proc.returncode, proc.stderr, status))

    def report(self):
        for f in self.failures:
            print("FAIL " + f)
        return 1 if self.failures else 0
