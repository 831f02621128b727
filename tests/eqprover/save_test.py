#!/usr/bin/env python3
"""The save command replaces a list the way careful editors do.

Usage: save_test.py EQPROVER

Each case runs the prover in a fresh scratch folder on a session that
enters axioms and saves them, and checks what it printed, its exit status
and every file the folder holds afterwards.  A save writes a new file beside
the one it replaces and renames it over the old one only once the whole
list is written; links, other files, modes, owners and hard links are kept
as the cases below say; a name the user could not open for writing is
refused as a plain open refuses it; extended attributes and the ACL are
kept.  The cases that need an unprivileged
user run as `nobody` when the test runs as root, and those that need root
(keeping another user's ownership) are skipped with a message otherwise.
Where strace may trace the prover, it also shows how each new file is
created and makes a sync or a rename fail; without it those cases are
skipped with a message.
"""

import errno
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

BANNER = b"Demonstration de theoremes de logique combinatoire\n"
NOBODY = 65534  # uid of nobody, gid of nogroup on Debian
FAILURES = []
SKIPS = []


def theorem(n, v):
    """The line of axiom n, v = v, as the prover prints and saves it."""
    return b"d %d: A = %s %s -> %s\0 = %s\0.\n" % (n, v, v, v, v)


def session(axioms, *commands):
    """Input entering the axioms (number, variable), then the commands."""
    lines = [b"d %d A = %s %s" % (n, v, v) for n, v in axioms] + list(commands)
    return b"\n".join(lines) + b"\n"


def echoed(axioms):
    return b"".join(theorem(n, v) for n, v in axioms)


def saved(axioms):
    """A saved list: every theorem, then one empty line."""
    return echoed(axioms) + b"\n"


AXIOMS = [(1, b"x"), (2, b"y")]


class Scratch:
    """A fresh folder that every user may enter and write."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="eqp-save-")
        os.chmod(self.path, 0o777)
        return self

    def __exit__(self, *exc):
        for root, dirs, _ in os.walk(self.path):
            for d in dirs:
                p = os.path.join(root, d)
                if not os.path.islink(p):
                    os.chmod(p, 0o777)
        shutil.rmtree(self.path)

    def p(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data, mode=0o644):
        with open(self.p(name), "wb") as f:
            f.write(data)
        os.chmod(self.p(name), mode)

    def read(self, name):
        try:
            with open(self.p(name), "rb") as f:
                return f.read()
        except OSError as e:
            return "unreadable: %s" % e.strerror

    def names(self, sub=""):
        return sorted(os.listdir(self.p(sub)))


def run(program, scratch, data, user=None, fsize=None, umask=0o022, wrap=()):
    def before():
        os.umask(umask)
        if fsize is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
        if user is not None and user != os.geteuid():
            os.setgroups([])
            os.setgid(NOBODY)
            os.setuid(user)

    env = dict(os.environ)
    if wrap:  # the leak checker of a sanitizer build cannot run under ptrace
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return subprocess.run(list(wrap) + [program], input=data, cwd=scratch.path, capture_output=True,
                          preexec_fn=before, env=env, timeout=60)


def start(program, scratch, data, wrap, ignored=None):
    """The prover under wrap, started on data, its interruptions at their
    default actions whatever the test inherited, but the one ignored."""
    def before():
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN if sig == ignored else signal.SIG_DFL)

    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    proc = subprocess.Popen(list(wrap) + [program], stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            cwd=scratch.path, preexec_fn=before, env=env)
    proc.stdin.write(data)
    proc.stdin.close()
    return proc


def check(name, what, got, want):
    if got != want:
        FAILURES.append("%s: %s is %r, expected %r" % (name, what, got, want))


def check_run(name, proc, stdout, status, stderr=b""):
    check(name, "standard output", proc.stdout, stdout)
    check(name, "standard error", proc.stderr, stderr)
    check(name, "exit status", proc.returncode, status)


def unprivileged():
    """The user to run as for permission cases, or None to skip them."""
    if os.geteuid() != 0:
        return os.geteuid()
    return NOBODY


def case_user_tmp_file_kept(program):
    """A file NAME.tmp of the user's is neither replaced nor moved."""
    with Scratch() as s:
        s.write("list.tmp", b"mine\n")
        proc = run(program, s, session(AXIOMS, b"s list"))
        check_run("tmp file", proc, BANNER + echoed(AXIOMS), 0)
        check("tmp file", "list", s.read("list"), saved(AXIOMS))
        check("tmp file", "list.tmp", s.read("list.tmp"), b"mine\n")
        check("tmp file", "folder", s.names(), ["eqp.map", "list", "list.tmp"])


def case_tmp_link_not_followed(program):
    """A link named like a temporary file is not written through."""
    with Scratch() as s:
        s.write("victim", b"victim\n")
        os.symlink("victim", s.p("list.tmp"))
        os.symlink("victim", s.p(".list.tmp"))
        proc = run(program, s, session(AXIOMS, b"s list"))
        check_run("tmp link", proc, BANNER + echoed(AXIOMS), 0)
        check("tmp link", "victim", s.read("victim"), b"victim\n")
        check("tmp link", "list.tmp is a link", os.path.islink(s.p("list.tmp")), True)
        check("tmp link", "list is a file", stat.S_ISREG(os.lstat(s.p("list")).st_mode), True)
        check("tmp link", "list", s.read("list"), saved(AXIOMS))
        check("tmp link", "folder", s.names(), [".list.tmp", "eqp.map", "list", "list.tmp",
                                                "victim"])


def case_links(program):
    """Through a link the file it names is replaced, or created when the link
    dangles; the link stays a link and keeps the target's mode."""
    with Scratch() as s:
        os.mkdir(s.p("sub"))
        s.write("sub/real", b"old\n", 0o640)
        os.symlink("sub/real", s.p("to-real"))
        os.symlink("new", s.p("sub/to-new"))  # relative to the link's folder
        os.symlink("sub/to-new", s.p("chain"))
        proc = run(program, s, session(AXIOMS, b"s to-real", b"s chain"))
        check_run("links", proc, BANNER + echoed(AXIOMS), 0)
        check("links", "to-real is a link", os.path.islink(s.p("to-real")), True)
        check("links", "chain is a link", os.path.islink(s.p("chain")), True)
        check("links", "sub/real", s.read("sub/real"), saved(AXIOMS))
        check("links", "mode of sub/real", stat.S_IMODE(os.stat(s.p("sub/real")).st_mode), 0o640)
        check("links", "sub/new", s.read("sub/new"), saved(AXIOMS))
        check("links", "mode of sub/new", stat.S_IMODE(os.stat(s.p("sub/new")).st_mode), 0o644)
        check("links", "sub", s.names("sub"), ["new", "real", "to-new"])
        check("links", "folder", s.names(), ["chain", "eqp.map", "sub", "to-real"])


def case_link_loop(program):
    """A loop of links is refused as opening it would be."""
    with Scratch() as s:
        os.symlink("b", s.p("a"))
        os.symlink("a", s.p("b"))
        proc = run(program, s, session(AXIOMS, b"s a", b"d 3 A = z z"))
        check_run("link loop", proc,
                  BANNER + echoed(AXIOMS) + b"Erreur fopen a\n" + theorem(3, b"z"), 1,
                  b"fopen: Too many levels of symbolic links\n")
        check("link loop", "a", os.readlink(s.p("a")), "b")
        check("link loop", "folder", s.names(), ["a", "b", "eqp.map"])


def case_modes(program):
    """The old file's mode is kept; a new file gets 0666 less the umask."""
    with Scratch() as s:
        s.write("private", b"old\n", 0o600)
        before = os.stat(s.p("private")).st_ino
        proc = run(program, s, session(AXIOMS, b"s private", b"s fresh"), umask=0o027)
        check_run("modes", proc, BANNER + echoed(AXIOMS), 0)
        check("modes", "private", s.read("private"), saved(AXIOMS))
        check("modes", "mode of private", stat.S_IMODE(os.stat(s.p("private")).st_mode), 0o600)
        check("modes", "private replaced by a new file", os.stat(s.p("private")).st_ino != before,
              True)
        check("modes", "mode of fresh", stat.S_IMODE(os.stat(s.p("fresh")).st_mode), 0o640)
        check("modes", "folder", s.names(), ["eqp.map", "fresh", "private"])


def case_long_name(program):
    """A file whose name is near the longest a folder holds (reached through
    a link, as a name typed is shorter) is still replaced whole: the new
    file's name is cut to fit."""
    name = "n" * 250
    with Scratch() as s:
        s.write(name, b"old\n")
        os.symlink(name, s.p("short"))
        inode = os.stat(s.p(name)).st_ino
        proc = run(program, s, session(AXIOMS, b"s short"))
        check_run("long name", proc, BANNER + echoed(AXIOMS), 0)
        check("long name", "list", s.read(name), saved(AXIOMS))
        check("long name", "replaced", os.stat(s.p(name)).st_ino != inode, True)
        check("long name", "folder", s.names(), ["eqp.map", name, "short"])


def case_hard_links(program):
    """A file of several names is written in place: every name shows the list."""
    with Scratch() as s:
        s.write("list", b"old\n")
        os.link(s.p("list"), s.p("other"))
        proc = run(program, s, session(AXIOMS, b"s list"))
        check_run("hard links", proc, BANNER + echoed(AXIOMS), 0)
        check("hard links", "other", s.read("other"), saved(AXIOMS))
        check("hard links", "same file", os.path.samefile(s.p("list"), s.p("other")), True)
        check("hard links", "folder", s.names(), ["eqp.map", "list", "other"])


def case_file_size_limit(program):
    """Past the file-size limit the save fails, says so, leaves the old list
    whole and no temporary file, and the session goes on."""
    many = [(n, b"x") for n in range(1, 41)]  # about 1000 bytes saved
    with Scratch() as s:
        s.write("list", b"old\n")
        proc = run(program, s, session(many, b"s list", b"d 50 A = z z"), fsize=512)
        check_run("file size", proc,
                  BANNER + echoed(many) + b"Erreur fclose list\n" + theorem(50, b"z"), 1)
        check("file size", "list", s.read("list"), b"old\n")
        check("file size", "folder", s.names(), ["eqp.map", "list"])


def case_broken_pipe(program):
    """A named pipe whose reader has gone is a failed save, not the end of
    the session: the list (more than a pipe holds) meets a reader that takes
    one byte and leaves."""
    side = b"-" * 99 + b"x" * 100
    lines = [b"d %d A = %s %s" % (n, side, side) for n in range(1, 101)]
    with Scratch() as s:
        ref = run(program, s, b"\n".join(lines + [b"s list", b"d 200 A = z z"]) + b"\n")
        check("broken pipe", "the list fills a pipe", len(s.read("list")) > 2 * 65536, True)
        os.mkfifo(s.p("pipe"))

        def reader():
            with open(s.p("pipe"), "rb") as f:
                f.read(1)

        thread = threading.Thread(target=reader, daemon=True)
        thread.start()
        proc = run(program, s, b"\n".join(lines + [b"s pipe", b"d 200 A = z z"]) + b"\n")
        thread.join(60)
        check_run("broken pipe", proc,
                  ref.stdout[:-len(theorem(200, b"z"))] + b"Erreur fclose pipe\n" +
                  theorem(200, b"z"), 1)


def case_permissions(program, user):
    """As a user who may not write them, a read-only file and another's file
    are refused with the system's reason and left as they were; in a folder
    the user may not write, a file the user may write is written in place."""
    with Scratch() as s:
        s.write("readonly", b"old\n", 0o444)
        s.write("others", b"theirs\n", 0o644)
        os.mkdir(s.p("locked"))
        s.write("locked/open", b"old\n", 0o666)
        os.chmod(s.p("locked"), 0o555)
        if user != os.geteuid():
            os.chown(s.p("readonly"), user, NOBODY)
        else:
            os.chown(s.p("others"), os.geteuid(), os.getegid())
        inode = os.stat(s.p("locked/open")).st_ino
        refused = b"fopen: Permission denied\n"
        proc = run(program, s, session(AXIOMS, b"s readonly", b"s locked/open", b"s locked/new"),
                   user=user)
        check_run("permissions", proc,
                  BANNER + echoed(AXIOMS) + b"Erreur fopen readonly\n" +
                  b"Erreur fopen locked/new\n", 1, refused * 2)
        check("permissions", "readonly", s.read("readonly"), b"old\n")
        check("permissions", "locked/open", s.read("locked/open"), saved(AXIOMS))
        check("permissions", "locked/open in place", os.stat(s.p("locked/open")).st_ino, inode)
        check("permissions", "locked", s.names("locked"), ["open"])
        if user != os.geteuid():
            proc = run(program, s, session(AXIOMS, b"s others"), user=user)
            check_run("another's file", proc, BANNER + echoed(AXIOMS) + b"Erreur fopen others\n",
                      1, refused)
            check("another's file", "others", s.read("others"), b"theirs\n")
            # In a sticky folder another's file could not be renamed over:
            # a file the user may write is written in place.
            os.mkdir(s.p("sticky"))
            os.chmod(s.p("sticky"), 0o1777)
            s.write("sticky/shared", b"old\n", 0o666)
            inode = os.stat(s.p("sticky/shared")).st_ino
            proc = run(program, s, session(AXIOMS, b"s sticky/shared"), user=user)
            check_run("sticky folder", proc, BANNER + echoed(AXIOMS), 0)
            check("sticky folder", "shared", s.read("sticky/shared"), saved(AXIOMS))
            check("sticky folder", "in place", os.stat(s.p("sticky/shared")).st_ino, inode)
            check("sticky folder", "folder", s.names("sticky"), ["shared"])
            # A file of another owner that the user may write through its
            # group is written in place, so that it stays the owner's.
            os.mkdir(s.p("group"))
            os.chmod(s.p("group"), 0o777)
            s.write("group/shared", b"old\n", 0o664)
            os.chown(s.p("group/shared"), os.geteuid(), NOBODY)
            inode = os.stat(s.p("group/shared")).st_ino
            proc = run(program, s, session(AXIOMS, b"s group/shared"), user=user)
            check_run("group's file", proc, BANNER + echoed(AXIOMS), 0)
            st = os.stat(s.p("group/shared"))
            check("group's file", "shared", s.read("group/shared"), saved(AXIOMS))
            check("group's file", "in place", st.st_ino, inode)
            check("group's file", "owner, group and mode",
                  (st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode)), (os.geteuid(), NOBODY, 0o664))
            check("group's file", "folder", s.names("group"), ["shared"])
        check("permissions", "folder",
              [n for n in s.names() if n not in ("sticky", "group")],
              ["eqp.map", "locked", "others", "readonly"])


def case_owner_kept(program):
    """A list of another user's, saved by root, stays that user's."""
    with Scratch() as s:
        s.write("theirs", b"old\n", 0o640)
        os.chown(s.p("theirs"), NOBODY, NOBODY)
        proc = run(program, s, session(AXIOMS, b"s theirs"))
        check_run("owner", proc, BANNER + echoed(AXIOMS), 0)
        st = os.stat(s.p("theirs"))
        check("owner", "owner and group", (st.st_uid, st.st_gid), (NOBODY, NOBODY))
        check("owner", "mode", stat.S_IMODE(st.st_mode), 0o640)
        check("owner", "theirs", s.read("theirs"), saved(AXIOMS))


ACL = "system.posix_acl_access"


def attributes(path):
    """Every extended attribute of a file (its ACL included), by name."""
    return {n: os.getxattr(path, n) for n in os.listxattr(path)}


def case_attributes_kept(program, tools, strace):
    """A replaced file keeps its ACL and its other extended attributes, and
    its mode (whose group bits are the ACL's mask); a new file in a folder
    with a default ACL gets none the old file lacked.  Where an attribute
    cannot be copied the list is written in place, so that it keeps them."""
    setfacl, setfattr = tools
    with Scratch() as s:
        s.write("list", b"old\n", 0o640)
        s.write("plain", b"old\n", 0o644)
        os.mkdir(s.p("shared"))
        s.write("shared/plain", b"old\n", 0o644)
        subprocess.run([setfacl, "-m", "u:daemon:rw", s.p("list")], check=True)
        subprocess.run([setfattr, "-n", "user.note", "-v", "kept", s.p("list")], check=True)
        subprocess.run([setfacl, "-d", "-m", "u:daemon:rwx", s.p("shared")], check=True)
        want = attributes(s.p("list"))
        mode = os.stat(s.p("list")).st_mode
        inode = os.stat(s.p("list")).st_ino
        check("attributes", "set up", sorted(want), [ACL, "user.note"])
        proc = run(program, s, session(AXIOMS, b"s list", b"s shared/plain"))
        check_run("attributes", proc, BANNER + echoed(AXIOMS), 0)
        check("attributes", "list", s.read("list"), saved(AXIOMS))
        check("attributes", "list replaced", os.stat(s.p("list")).st_ino != inode, True)
        check("attributes", "attributes of list", attributes(s.p("list")), want)
        check("attributes", "mode of list", os.stat(s.p("list")).st_mode, mode)
        check("attributes", "attributes of shared/plain", attributes(s.p("shared/plain")), {})
        check("attributes", "mode of shared/plain",
              stat.S_IMODE(os.stat(s.p("shared/plain")).st_mode), 0o644)
        check("attributes", "folder", s.names(), ["eqp.map", "list", "plain", "shared"])
        check("attributes", "shared", s.names("shared"), ["plain"])
        if not strace:
            SKIPS.append("attributes that cannot be copied: no strace that may trace")
            return
        inode = os.stat(s.p("list")).st_ino
        wrap = [strace, "-f", "-o", os.devnull, "-e", "trace=fsetxattr",
                "-e", "inject=fsetxattr:error=EPERM"]
        proc = run(program, s, session([(3, b"z")], b"s list"), wrap=wrap)
        check_run("attribute not copied", proc, BANNER + echoed([(3, b"z")]), 0)
        check("attribute not copied", "list", s.read("list"), saved([(3, b"z")]))
        check("attribute not copied", "in place", os.stat(s.p("list")).st_ino, inode)
        check("attribute not copied", "attributes", attributes(s.p("list")), want)
        check("attribute not copied", "folder", s.names(), ["eqp.map", "list", "plain", "shared"])


def acl_tools():
    """setfacl and setfattr where they work on the scratch folders' file
    system, else None."""
    tools = shutil.which("setfacl"), shutil.which("setfattr")
    if not all(tools):
        return None
    with Scratch() as s:
        s.write("probe", b"")
        for command in ([tools[0], "-m", "u:daemon:r", s.p("probe")],
                        [tools[1], "-n", "user.probe", "-v", "1", s.p("probe")]):
            if subprocess.run(command, capture_output=True).returncode != 0:
                return None
    return tools


# System calls as strace names them: the opens and the renames of each
# architecture's C library.
OPENS = "/^open(at2?)?$"
RENAMES = "/^rename(at2?)?$"


def case_failed_steps(program, strace):
    """A sync or a rename that fails is reported, removes the new file and
    leaves the old list whole; the session goes on."""
    for what, calls in (("failed sync", "fsync"), ("failed rename", RENAMES)):
        with Scratch() as s:
            s.write("list", b"old\n")
            # -f: the command loop runs on a thread of its own
            wrap = [strace, "-f", "-o", os.devnull, "-e", "trace=" + calls,
                    "-e", "inject=%s:error=EIO" % calls]
            proc = run(program, s, session(AXIOMS, b"s list", b"d 3 A = z z"), wrap=wrap)
            check_run(what, proc,
                      BANNER + echoed(AXIOMS) + b"Erreur fclose list\n" + theorem(3, b"z"), 1)
            check(what, "list", s.read("list"), b"old\n")
            check(what, "folder", s.names(), ["eqp.map", "list"])


def create_number(program, strace, setup, name):
    """The system call that creates the new file of `s name` in the session
    below, and its rank among the calls of that name (strace's `when`)."""
    with Scratch() as s:
        setup(s)
        log = s.p("log")
        run(program, s, session(AXIOMS, b"s " + name.encode()),
            wrap=[strace, "-f", "-o", log, "-e", "trace=" + OPENS])
        calls = {}  # strace counts each thread's calls on their own
        with open(log) as f:
            for line in f:
                tid, call = line.split("(")[0].split()
                calls[tid, call] = calls.get((tid, call), 0) + 1
                if '"' in line and os.path.basename(line.split('"')[1]).startswith(
                        "." + name + ".") and "O_EXCL" in line:
                    return call, calls[tid, call]
    raise OSError("no new file for %s in the trace" % name)


# (errno, written in place): where the folder refuses a new file by
# permission or a read-only file system, the list is written in place;
# every other failure to make the new file refuses the save.
CREATE_ERRORS = [("EACCES", True), ("EPERM", True), ("EROFS", True), ("ENOSPC", False),
                 ("EDQUOT", False), ("ENAMETOOLONG", False), ("EIO", False), ("EMFILE", False),
                 ("ENOMEM", False), ("EINTR", False)]


def case_failed_create(program, strace):
    """A new file that cannot be made never truncates the old list: each
    errno of the table, injected at the create, writes in place or refuses
    with the system's reason, the old list whole and the session going on."""
    def setup(s):
        s.write("list", b"old list\n" * 100)

    call, when = create_number(program, strace, setup, "list")
    for name, in_place in CREATE_ERRORS:
        what = "create fails with " + name
        with Scratch() as s:
            setup(s)
            inode = os.stat(s.p("list")).st_ino
            wrap = [strace, "-f", "-o", os.devnull, "-e", "trace=" + call,
                    "-e", "inject=%s:error=%s:when=%d" % (call, name, when)]
            proc = run(program, s, session(AXIOMS, b"s list", b"d 3 A = z z"), wrap=wrap)
            if in_place:
                check_run(what, proc, BANNER + echoed(AXIOMS) + theorem(3, b"z"), 0)
                check(what, "list", s.read("list"), saved(AXIOMS))
                check(what, "list in place", os.stat(s.p("list")).st_ino, inode)
            else:
                check_run(what, proc,
                          BANNER + echoed(AXIOMS) + b"Erreur fopen list\n" + theorem(3, b"z"), 1,
                          b"fopen: %s\n" % os.strerror(getattr(errno, name)).encode())
                check(what, "list", s.read("list"), b"old list\n" * 100)
            check(what, "folder", s.names(), ["eqp.map", "list"])
    # A list saved for the first time: nothing is made when the create fails.
    call, when = create_number(program, strace, lambda s: None, "fresh")
    with Scratch() as s:
        wrap = [strace, "-f", "-o", os.devnull, "-e", "trace=" + call,
                "-e", "inject=%s:error=ENOSPC:when=%d" % (call, when)]
        proc = run(program, s, session(AXIOMS, b"s fresh"), wrap=wrap)
        check_run("new file, no space", proc, BANNER + echoed(AXIOMS) + b"Erreur fopen fresh\n",
                  1, b"fopen: No space left on device\n")
        check("new file, no space", "folder", s.names(), ["eqp.map"])


def case_interrupted(program, strace):
    """Ctrl-C, SIGTERM or SIGHUP while a save writes (held in its sync for a
    while) removes the new file and ends the prover as the signal does; the
    old list stays whole.  A signal ignored from the start (as under nohup)
    stays ignored, and the save completes."""
    for sig, ignored in ((signal.SIGINT, False), (signal.SIGTERM, False), (signal.SIGHUP, False),
                         (signal.SIGHUP, True)):
        what = "save interrupted by %s%s" % (sig.name, " (ignored)" if ignored else "")
        with Scratch() as s:
            s.write("list", b"old\n")
            wrap = [strace, "-f", "-o", os.devnull, "-e", "trace=fsync",
                    "-e", "inject=fsync:delay_enter=2000000"]
            proc = start(program, s, session(AXIOMS, b"s list", b"d 3 A = z z"), wrap,
                         sig if ignored else None)
            try:
                for _ in range(600):  # until the new file is there, 30 s at most
                    if any(n.startswith(".list.") for n in s.names()):
                        break
                    time.sleep(0.05)
                prover = traced_child(proc.pid)
                check(what, "new file seen and prover found",
                      (any(n.startswith(".list.") for n in s.names()), prover is not None),
                      (True, True))
                if prover is not None:
                    os.kill(prover, sig)
                proc.wait(60)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
            check(what, "exit status", proc.returncode, 0 if ignored else -sig)
            check(what, "list", s.read("list"), saved(AXIOMS) if ignored else b"old\n")
            check(what, "folder", s.names(), ["eqp.map", "list"])


def traced_child(pid):
    """The process that strace (pid) traces, or None: the child in /proc
    whose parent it is."""
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if entry.isdigit() and int(fields[1]) == pid:
            return int(entry)
    return None


def case_new_file_made_safely(program, strace):
    """Each new file is made beside the file it replaces (the link's target),
    exclusively, never through a link, with its final mode from the start."""
    with Scratch() as s:
        s.write("private", b"old\n", 0o600)
        os.mkdir(s.p("sub"))
        s.write("sub/real", b"old\n", 0o640)
        os.symlink("sub/real", s.p("to-real"))
        log = s.p("log")
        proc = run(program, s, session(AXIOMS, b"s private", b"s to-real", b"s fresh"), umask=0,
                   wrap=[strace, "-f", "-o", log, "-e", "trace=" + OPENS])
        check_run("new files", proc, BANNER + echoed(AXIOMS), 0)
        made = []  # (name, flags, mode) of every file created but the map
        with open(log) as f:
            for line in f:
                if "O_CREAT" not in line or '"eqp.map"' in line:
                    continue
                name = line.split('"')[1]
                flags, mode = line.split('"')[2].split(")")[0].strip(", ").split(", ")
                made.append((name.rsplit(".", 1)[0], set(flags.split("|")) >= {
                    "O_CREAT", "O_EXCL", "O_NOFOLLOW"}, mode))
        check("new files", "files made", made,
              [(".private", True, "0600"), ("sub/.real", True, "0640"), (".fresh", True, "0666")])
        check("new files", "mode of fresh", stat.S_IMODE(os.stat(s.p("fresh")).st_mode), 0o666)


def strace_works():
    """The strace program, or None where it is missing or may not trace."""
    strace = shutil.which("strace")
    try:
        if strace and subprocess.run([strace, "-o", os.devnull, "true"], capture_output=True,
                                     timeout=60).returncode == 0:
            return strace
    except (OSError, subprocess.SubprocessError):
        pass
    return None


def user_works(program, user):
    if user == os.geteuid():
        return True
    with Scratch() as s:
        try:
            return run(program, s, b"q\n", user=user).returncode == 0
        except (OSError, subprocess.SubprocessError):
            return False


def main():
    program = os.path.abspath(sys.argv[1])
    cases = [case_user_tmp_file_kept, case_tmp_link_not_followed, case_links, case_link_loop,
             case_modes, case_long_name, case_hard_links, case_broken_pipe, case_file_size_limit]
    user = unprivileged()
    if user_works(program, user):
        cases.append(lambda p: case_permissions(p, user))
    else:
        SKIPS.append("permissions: the program cannot run as user %d here" % user)
    strace = strace_works()
    if strace:
        cases += [lambda p: case_failed_steps(p, strace), lambda p: case_failed_create(p, strace),
                  lambda p: case_interrupted(p, strace),
                  lambda p: case_new_file_made_safely(p, strace)]
    else:
        SKIPS.append("failed sync and rename, how new files are made: no strace that may trace")
    tools = acl_tools()
    if tools:
        cases.append(lambda p: case_attributes_kept(p, tools, strace))
    else:
        SKIPS.append("attributes: setfacl and setfattr (Debian acl, attr) missing or refused here")
    if os.geteuid() == 0:
        cases.append(case_owner_kept)
    else:
        SKIPS.append("owner: keeping another user's ownership needs root")
    for case in cases:
        try:
            case(program)
        except OSError as e:  # a file the case looks at is missing or of the wrong kind
            FAILURES.append("%s: %s" % (case.__name__, e))
    for s in SKIPS:
        print("SKIP " + s)
    for f in FAILURES:
        print("FAIL " + f)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
