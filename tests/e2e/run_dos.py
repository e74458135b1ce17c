#!/usr/bin/env python3
"""Runs the end-to-end case table against TERN.EXE under DOSBox.

    run_dos.py --program PROGRAM.EXE --testrun TESTRUN.EXE --cases FILE [NAME...]

All cases run in one DOSBox start: a temporary folder, mounted as C:,
gets the programs, each case's standard input and one batch file with a
line per case.  DOS's shell cannot redirect standard error, so each line
runs TESTRUN.EXE, which puts standard error in a file, runs the program and
writes its exit status, the free XMS memory before and after the run and
whether A20 was still on after it to another file.  DOSBox's own exit status says nothing, so a case whose
status file is missing did not end.

A case that makes files runs in a folder of its own, F<number>, which
holds them and nothing else (its input, output and status files stay one
level up), so that wildcard patterns see only the case's files.

An argument becomes a word of the command line: quoted when it is empty
or holds a blank or tab, taken as command-line text as it stands when it
holds a double quote (DOS has no escape for one, so a case writes its own
quoting: "\"*.TXT\"" passes a quoted pattern).

A case is skipped on DOS when it needs a setup or a pipe that DOS cannot
give, or arguments that a DOS command line cannot carry.

    run_dos.py --refusal --program PROGRAM.EXE

checks instead that the program refuses to start without an XMS driver:
exit status 2 (read through ERRORLEVEL) and nothing on standard output.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases as table  # noqa: E402

SYSTEM = "dos"
TIMEOUT = 600
CONFIG = """\
[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cputype=386
cycles=fixed 200000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "{folder}"
c:
call RUN.BAT
exit
"""


def dos_argument(arg):
    """Arg as the runtime's start-up splits it back, or None if it cannot be."""
    text = arg.decode("latin-1")
    if any(c in text for c in '\r\n<>|%\x1a\0'):
        return None
    if '"' in text:
        return text
    return f'"{text}"' if text == "" or " " in text or "\t" in text else text


def batch_lines(number, case, program):
    """The batch lines of case Number, or None if DOS cannot run it."""
    if case.setup(SYSTEM) or case.stdin_kind(SYSTEM) != "file":
        return None
    words = [dos_argument(a) for a in case.args(SYSTEM)]
    if None in words:
        return None
    up = "..\\" if case.files(SYSTEM) else ""
    tail = f" {up}E{number}.TXT {up}S{number}.TXT {up}{program}" + "".join(" " + w for w in words)
    if len(tail) > 126:
        return None
    line = f"{up}TESTRUN.EXE{tail} < {up}I{number}.TXT > {up}O{number}.TXT"
    return [f"CD F{number}", line, "CD .."] if up else [line]


def read(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def result(folder, number, case):
    """The mismatches of case Number after the DOSBox run."""
    status_line = read(folder, f"S{number}.TXT")
    if status_line is None:
        return ["no status file: the run did not end"]
    status, before, after, a20 = (int(w) for w in status_line.split())
    problems = table.check(case, SYSTEM, read(folder, f"O{number}.TXT") or b"",
                           read(folder, f"E{number}.TXT") or b"", status)
    if before != after:
        problems.append(f"free XMS memory: {before} KiB before, {after} KiB after")
    if a20 != 1:
        problems.append("A20 was off after the run")
    return problems


def run_dosbox(folder, extra=""):
    with open(os.path.join(folder, "DOSBOX.CNF"), "w") as f:
        f.write(CONFIG.format(folder=folder) + extra)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(["dosbox", "-conf", os.path.join(folder, "DOSBOX.CNF")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                   timeout=TIMEOUT, check=False)


def refusal(program):
    """The run without XMS: a list of problems."""
    with tempfile.TemporaryDirectory(prefix="tern-dos-") as folder:
        shutil.copy(program, os.path.join(folder, "PROGRAM.EXE"))
        lines = ["@ECHO OFF", "PROGRAM.EXE < NUL > OUT.TXT", "IF ERRORLEVEL 3 GOTO END",
                 "IF ERRORLEVEL 2 ECHO refused> STATUS.TXT", ":END"]
        with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        run_dosbox(folder, "[dos]\nxms=false\n")
        problems = []
        if read(folder, "STATUS.TXT") is None:
            problems.append("exit status is not 2")
        if read(folder, "OUT.TXT") != b"":
            problems.append(f"standard output: {read(folder, 'OUT.TXT')!r}")
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--refusal", action="store_true")
    parser.add_argument("--testrun")
    parser.add_argument("--cases")
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    if options.refusal:
        problems = refusal(options.program)
        print(f"{'FAIL' if problems else 'ok  '} refused without XMS")
        for p in problems:
            print(f"     {p}")
        return 1 if problems else 0
    chosen, skipped, lines = [], 0, ["@ECHO OFF"]
    program = os.path.basename(options.program).upper()
    with tempfile.TemporaryDirectory(prefix="tern-dos-") as folder:
        for case in table.load(options.cases):
            if options.names and case.name not in options.names:
                continue
            number = len(chosen)
            case_lines = batch_lines(number, case, program) if case.applies_to(SYSTEM) else None
            if case_lines is None:
                skipped += 1
                continue
            with open(os.path.join(folder, f"I{number}.TXT"), "wb") as f:
                f.write(case.stdin(SYSTEM))
            if case.files(SYSTEM):
                case.make_files(SYSTEM, os.path.join(folder, f"F{number}"))
            chosen.append(case)
            lines += case_lines
        with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        shutil.copy(options.program, os.path.join(folder, program))
        shutil.copy(options.testrun, os.path.join(folder, "TESTRUN.EXE"))
        run_dosbox(folder)
        failed = 0
        for number, case in enumerate(chosen):
            problems = result(folder, number, case)
            print(f"{'FAIL' if problems else 'ok  '} {case.name}" +
                  (f" ({case.where})" if problems else ""))
            for p in problems:
                print(f"     {p}")
            failed += bool(problems)
    print(f"{SYSTEM}: {len(chosen) - failed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed or not chosen else 0


if __name__ == "__main__":
    sys.exit(main())
