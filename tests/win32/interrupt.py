#!/usr/bin/env python3
"""Ctrl-C at the console of the Windows build, under wine: the key reaches
tern and the command it runs, and tern ends the way a process that does not
handle the key ends, writing nothing more: during a command in both modes,
and at the prompt while tern waits on its input; and where the pipe that
is tern's input is left: just after the command's line, or after all that
tern read at its prompt, a part of a line too.

    interrupt.py --launcher=WORD... TERN INTERRUPT

INTERRUPT is tests/win32/interrupt.cpp built; it sends the key with
GenerateConsoleCtrlEvent.  Wine gives the programs a console when they
start on a terminal, so each run starts on a pseudo-terminal of its own.
How a process that does not handle the key ends (its exit code) is what
the system's default gives: it is measured on the waiting command first.
"""
import argparse
import os
import pty
import shutil
import subprocess
import sys
import tempfile

WAIT = "interrupt.exe wait;"
REST = b"rest\r\n".hex()
CASES = [
    # name, standard input (None: a pipe nothing is written to; a text with
    # "=" before it: one that tern reads all of before it waits at its
    # prompt), arguments, whether a command runs, and the outcomes that may
    # be seen: what tern wrote and what the pipe still held after it (hex).
    # The key reaches each process on a thread of its own: tern may see its
    # command end and read on before the default action ends it, so its
    # input is a pipe that stays open, where a tern that lived on would wait.
    ("during a command", b"interrupt.exe wait;\r\nrest\r\n", [], True,
     ((b"tern$ ", REST), (b"tern$ tern$ ", REST), (b"tern$ tern$ tern$ ", ""))),
    ("during a command in argument mode", b"", [WAIT, "echo after;"], True, ((b"", ""),)),
    ("at the prompt", None, [], False, ((b"tern$ ", ""),)),
    ("at the prompt after two lines", b"=a\r\nb\r\n", [], False, ((b"tern$ tern$ tern$ ", ""),)),
    ("at the prompt with part of a line", b"=a\r\nabc", [], False, ((b"tern$ tern$ ", ""),)),
]


def run(launcher, folder, program, stdin, args):
    """Runs Program with Args under interrupt.exe on a terminal; answers
    the report's lines and what Program wrote."""
    for name in ("started", "interrupted", "report"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    source = "-"
    if stdin is not None:
        source = "=input.txt" if stdin.startswith(b"=") else "+input.txt"
        with open(os.path.join(folder, source[1:]), "wb") as f:
            f.write(stdin[1:] if stdin.startswith(b"=") else stdin)
    leader, follower = pty.openpty()
    try:
        subprocess.run(launcher + ["interrupt.exe", "run", source, "out.txt", program] + args,
                       stdin=follower, stdout=follower, stderr=follower, cwd=folder, timeout=120,
                       check=True)
    finally:
        os.close(follower)
        os.close(leader)
    with open(os.path.join(folder, "report")) as f:
        report = dict(line.split(" ", 1) for line in f.read().splitlines())
    with open(os.path.join(folder, "out.txt"), "rb") as f:
        return report, f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("tern")
    parser.add_argument("interrupt")
    options = parser.parse_args()
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tern-interrupt-") as folder:
        shutil.copy(options.tern, os.path.join(folder, "tern.exe"))
        shutil.copy(options.interrupt, os.path.join(folder, "interrupt.exe"))
        report, _ = run(options.launcher, folder, "interrupt.exe", None, ["wait"])
        if report["sent"] != "yes" or not report["tern"].startswith("ended"):
            print(f"FAIL the key did not end the waiting command: {report}")
            return 1
        default = report["tern"]
        print(f"a process that does not handle the key: {default}")
        for name, stdin, args, command, outcomes in CASES:
            report, out = run(options.launcher, folder, "tern.exe", stdin, args)
            problems = []
            if report["tern"] != default:
                problems.append(f"tern: {report['tern']}, expected {default}")
            if command and report["command"] != "interrupted":
                problems.append(f"the command: {report['command']}")
            if (out, report["left"]) not in outcomes:
                problems.append(f"tern wrote {out!r} and the pipe still held {report['left']!r}"
                                f" (hex), expected one of {outcomes!r}")
            failed += bool(problems)
            print(("FAIL " if problems else "ok   ") + name)
            for problem in problems:
                print(f"     {problem}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
