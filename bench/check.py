"""Checks that the reference programs behave as tern does, so that the
benchmark compares like with like.

Each input goes to tern and to both reference programs, from a regular
file and through a pipe; their standard output, exit status and standard
error (with the place of detection, which names each program's own source,
blotted out) must be the same bytes.  The inputs are those of the
end-to-end table that need no special set-up, and a few of the benchmark's
own shapes at small sizes.  The inputs of the table that end tern by a
processor fault, or in which a command cannot be started, are left out:
the reference programs do not mimic fault handling or that report, which
the benchmark never meets.

One difference is known and allowed: a last line without a line feed
whose length is a multiple of 1024 is returned by tern and by the limit,
but the literal reading, as its design says, drops it and meets the end of
input.

Through a pipe the reference programs read ahead, as a floor for reading
should: an input whose commands might read standard input is compared from
a file only, where all of them hand the commands the input from just after
their line.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import cases as table  # noqa: E402

from measure import Stack, stack_for  # noqa: E402

PLACE = re.compile(rb"[A-Za-z0-9_.+-]+\.c(pp)?:[0-9]+")
LARGEST_CASE = 256 * 1024  # the literal reading is quadratic: keep it quick
LINUX = "linux"
# Commands that never read standard input.
QUIET_COMMANDS = {b"", b"echo", b"true", b"false", b"exit", b"#"}


def _own_inputs():
    """Lines around the 1024-character chunk, a line that a NUL cuts, page
    marks, a last line without a line feed, and the workload shapes."""
    inputs = []
    for length in (1023, 1024, 1025, 2048, 3000, 70000):
        inputs.append((f"echo of {length}", b"echo " + b"x" * (length - 6) + b";\nexit\n"))
        inputs.append((f"{length} then end", b"echo ok;" + b"y" * (length - 8)))
        if length % 1024 == 0:
            inputs[-1] = inputs[-1] + (("literal",),)
    inputs += [
        ("page marks", b"echo a;\n\fecho b;\n\f\fecho c;\n\f"),
        ("nul in a command", b"echo ab\0c;echo d;\nexit\n"),
        ("short lines", b"# a short line\n" * 500 + b"echo done;\nexit\n"),
        ("commands in one line", b"echo x;" * 50 + b"\nexit\n"),
        ("commands one per line", b"echo y;\n" * 50 + b"exit\n"),
    ]
    return [(item[0], item[1], [], item[2] if len(item) > 2 else ()) for item in inputs]


def _ends_by_fault(case):
    """True when the case expects tern to report an error other than the
    end of input, or to die of a signal."""
    stderr = case.fields.get("stderr", [""])[0]
    return case.status(LINUX) < 0 or ("raised" in stderr and "END_OF_INPUT" not in stderr)


def _not_started(case):
    """True when the case expects tern to say that a command could not be
    started: the reference programs leave such a report out."""
    return "command not run" in case.fields.get("stderr", [""])[0]


def _table_inputs():
    cases = table.load(os.path.join(HERE, "..", "tests", "e2e", "cases.txt"))
    chosen = []
    for case in cases:
        if (not case.applies_to(LINUX) or case.setup(LINUX) or _ends_by_fault(case)
                or _not_started(case)):
            continue
        data = case.stdin(LINUX)
        if len(data) <= LARGEST_CASE:
            chosen.append((case.name, data, case.args(LINUX), ()))
    return chosen


def _reads_no_input(data):
    """True when every command of Data is one that reads no input."""
    for line in data.split(b"\n"):
        for command in line.split(b";")[:-1]:
            words = command.split()
            if words and words[0] not in QUIET_COMMANDS and not words[0].startswith(b"#"):
                return False
    return True


def small_inputs(folder, prefix, commands):
    """The small shapes the Windows and DOS limits are checked on beside
    the workloads: text-mode line ends, Ctrl-Z, page marks, the end of
    input; with Commands also lines that run echo.  Answers [(name, path)]
    of files written in Folder."""
    shapes = [
        ("crlf line ends", b"a line\r\nexit\r\n"),
        ("lone carriage returns", b"ex\rit\nexit\r\r\n"),
        ("ctrl-z ends the input", b"one\n\x1aexit\n"),
        ("page marks", b"a\n\fexit\n"),
        ("end of input", b"no exit\n"),
        ("last line without a line feed", b"x" * 1024),
        ("long line, then end", b"y" * 70000 + b"\n"),
    ]
    if commands:
        shapes += [("commands", b"echo a;echo b;\n\fecho c;\nexit\n")]
    written = []
    for number, (name, data) in enumerate(shapes):
        path = os.path.join(folder, f"{prefix}{number}")
        with open(path, "wb") as f:
            f.write(data)
        written.append((name, path))
    return written


def _outcome(program, data, args, folder, through_pipe):
    """Stdout, status and blotted stderr of one run."""
    path = os.path.join(folder, "stdin")
    with open(path, "wb") as f:
        f.write(data)
    argv = program.argv + [a.decode("latin-1") for a in args]
    with open(path, "rb") as source, Stack(stack_for(program, len(data))):
        done = subprocess.run(argv, input=data if through_pipe else None,
                              stdin=None if through_pipe else source,
                              capture_output=True, cwd=folder, timeout=60)
    return done.stdout, done.returncode, PLACE.sub(b"{place}", done.stderr)


def same_output_as_tern(known):
    """Stops the run with a list of differences if there is any."""
    problems, count = [], 0
    references = [known["limit"], known["literal"]]
    with tempfile.TemporaryDirectory(prefix="tern-bench-check-") as folder:
        for name, data, args, differing in _table_inputs() + _own_inputs():
            for through_pipe in (False, True) if _reads_no_input(data) else (False,):
                wanted = _outcome(known["tern"], data, args, folder, through_pipe)
                for program in (p for p in references if p.name not in differing):
                    got = _outcome(program, data, args, folder, through_pipe)
                    count += 1
                    if got != wanted:
                        how = "pipe" if through_pipe else "file"
                        problems.append(f"{program.name} on {name} ({how}): got {got!r:.300},"
                                        f" tern gave {wanted!r:.300}")
    if problems:
        raise SystemExit("reference programs differ from tern:\n  " + "\n  ".join(problems))
    print(f"check: limit and literal wrote what tern wrote in {count} runs", file=sys.stderr)
