"""The run-and-check loop that every program's write_error.py shares.

One rule for the standard output holds in all seven programs (eqprover,
eqprover0, demcheck, demcheck0, ordtype, eqtree, eqcheck), each script running its
program's ways to end through it.  A run whose standard output is a full
device (/dev/full), a file past the file-size limit, or closed must end
with status 1 and exactly one line on its standard error,
"PROGRAM: error writing the standard output: REASON"; the same run with
/dev/null as its output ends with its usual status and writes nothing on
the standard error; and a run whose output is a pipe that nobody reads any
more ends quietly by SIGPIPE, as the shell's other programs do.  A script
makes one Checks for its program, calls failing, good and broken_pipe for
each run it wants checked, and returns report().
"""

import os
import resource
import signal
import subprocess
import tempfile

MESSAGE = "%s: error writing the standard output: %s\n"
FULL = ("/dev/full", "No space left on device")
FSIZE = ("a file past the size limit", "File too large")
CLOSED = ("closed", "Bad file descriptor")
SIZE_LIMIT = 4  # bytes: less than any run's output


class Checks:
    def __init__(self, program):
        self.program = program
        self.name = os.path.basename(program)
        self.failures = []

    def run(self, args, data=None, stdout=None, closed=False, as_file=False, cwd=None,
            limit=None):
        """One run on data (bytes; None for /dev/null as the input), from a
        pipe or, with as_file, from a file; with limit, under that file size."""
        def before():
            if closed:
                os.close(1)
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        command = [self.program] + list(args)
        streams = dict(stdout=stdout, stderr=subprocess.PIPE, cwd=cwd, timeout=60,
                       preexec_fn=before)
        if data is None:
            return subprocess.run(command, stdin=subprocess.DEVNULL, **streams)
        if not as_file:
            return subprocess.run(command, input=data, **streams)
        with tempfile.TemporaryFile() as f:
            f.write(data)
            f.seek(0)
            return subprocess.run(command, stdin=f, **streams)

    def failing(self, how, args, data=None, ways=(FULL, FSIZE, CLOSED), **kw):
        """The run to each output of ways fails with status 1 and the message."""
        for where, cause in ways:
            if where == FULL[0]:
                with open("/dev/full", "wb") as full:
                    proc = self.run(args, data, stdout=full, **kw)
            elif where == FSIZE[0]:
                with tempfile.TemporaryFile() as f:
                    proc = self.run(args, data, stdout=f, limit=SIZE_LIMIT, **kw)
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

    def broken_pipe(self, how, args, data=None, **kw):
        """The run to a pipe whose reader has gone ends by SIGPIPE, silent."""
        r, w = os.pipe()
        os.close(r)
        try:
            proc = self.run(args, data, stdout=w, **kw)
        finally:
            os.close(w)
        if proc.returncode != -signal.SIGPIPE or proc.stderr:
            self.failures.append("%s to a broken pipe: status %d, stderr %r; expected SIGPIPE"
                                 % (how, proc.returncode, proc.stderr))

    def report(self):
        for f in self.failures:
            print("FAIL " + f)
        return 1 if self.failures else 0
