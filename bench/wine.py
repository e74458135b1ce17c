"""The Windows build under wine: a prefix of the benchmark's own, one
wineserver kept running for the whole run (so that each run pays for the
start of a process, not of wine), and the check that the Windows limit
writes what tern writes there.

The server is started from the pinned runner and so runs on the same CPU
as the programs, as it would on a machine with one core.
"""
import os
import re
import subprocess
import tempfile

from measure import Program

PLACE = re.compile(rb"[A-Za-z0-9_.+-]+\.c(pp)?:[0-9]+")


class Session:
    """Sets up the environment of every wine run in this process and its
    children, makes the prefix when it is missing (Arch: win32, or win64
    for the 64-bit build's), keeps a server up."""

    def __init__(self, prefix, arch="win32"):
        self.prefix, self.arch = os.path.abspath(prefix), arch

    def __enter__(self):
        os.environ.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEARCH=self.arch,
                          WINEDLLOVERRIDES="mscoree,mshtml=")
        os.environ.pop("DISPLAY", None)
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
        fresh = not os.path.isdir(self.prefix)
        os.makedirs(self.prefix, exist_ok=True)
        subprocess.run(["wineserver", "-p120"], check=True, **quiet)
        # Wine's own helper processes start with the first program and keep
        # its output open: they must not start from a run whose output is read.
        subprocess.run(["wineboot", "-i"] if fresh else ["wine", "cmd.exe", "/c", "exit"],
                       check=True, **quiet)
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], stderr=subprocess.DEVNULL, check=False)


def programs(tern_exe, limit_exe):
    return {"tern": Program("tern", ["wine", tern_exe]),
            "limit": Program("limit", ["wine", limit_exe])}


def _outcome(program, path):
    """Stdout, status and blotted stderr; files, not pipes, take the output,
    which a helper process of wine could hold open."""
    with open(path, "rb") as source, tempfile.TemporaryFile() as out, \
            tempfile.TemporaryFile() as err:
        status = subprocess.run(program.argv, stdin=source, stdout=out, stderr=err,
                                timeout=600).returncode
        out.seek(0)
        err.seek(0)
        return out.read(), status, PLACE.sub(b"{place}", err.read())


def through_a_pipe(feeder_exe, program, name=None):
    """Program (named Name, else by its own name) with its standard input a
    pipe that the feeder, a Windows program, makes and fills from its own
    standard input."""
    return Program(name or program.name, ["wine", feeder_exe] + program.argv[1:])


def check(reference, other, inputs, what="the Windows limit"):
    """Inputs: (name, path).  Stops the run where Other differs from
    Reference (tern)."""
    problems = []
    for name, path in inputs:
        wanted = _outcome(reference, path)
        got = _outcome(other, path)
        if got != wanted:
            problems.append(f"{what} on {name}: got {got!r:.200}, tern gave {wanted!r:.200}")
    if problems:
        raise SystemExit(f"{what} differs from tern:\n  " + "\n  ".join(problems))
    return len(inputs)
