#!/usr/bin/env python3
"""Runs case tables against DOS programs, under DOSBox or on a QEMU PC.

    run_dos.py --machine MACHINE --testrun TESTRUN.EXE --table PROGRAM.EXE=CASES...
               [--expect-mode MODE] [NAME...]
    run_dos.py --machine MACHINE --refusal --program PROGRAM.EXE

MACHINE is dosbox (DOSBox with XMS), dosbox-bios (DOSBox without XMS or
EMS: extended memory by the BIOS alone), dosbox-ems (DOSBox with EMS but
no XMS, where the BIOS reports no extended memory), or one of the
configurations of the DOS test machines (plain, xms, vcpi, dpmi,
vcpi-dpmi, v86), which boot a real DOS kernel under QEMU.  The machines are
found in $TERN_DOS_MACHINES, else in ../shared/dos-machines beside the
checkout; when they are missing the run says so and ends with status 77,
which ctest shows as skipped.

Every case of every table runs in one start of the machine: a temporary
folder (C:) gets the programs, each case's standard input and one batch
file with a line per case.  DOS's shell cannot redirect standard error, so
each line runs TESTRUN.EXE, which puts standard error in a file, runs the
program and writes its exit status and what it measured before and after
the run to another file (see tools/testrun.cpp): every resource must be
the same afterwards, and the A20 line as it was.  A case whose status file
is missing did not end.

A case that makes files runs in a folder of its own, F<number>, which
holds them and nothing else (its input, output and status files stay one
level up), so that wildcard patterns see only the case's files.

An argument becomes a word of the command line: quoted when it is empty
or holds a blank or tab, taken as command-line text as it stands when it
holds a double quote (DOS has no escape for one, so a case writes its own
quoting: "\\"*.TXT\\"" passes a quoted pattern).

A case is skipped on DOS when it needs a setup or a pipe that DOS cannot
give, or arguments that a DOS command line cannot carry.

A resident DPMI host keeps the memory it took from XMS and EMS for its
clients in a pool of its own after they end, and reuses it: on the DPMI
machines --host-keeps xms,ems reports those two without failing on them.
That the program gives its DPMI blocks back is seen from inside it (the
release case of the fault table), as the host frees a client's blocks when
it ends anyway.

The QEMU machines get 16 MiB, as DOSBox does, so that the cases that
exhaust memory do so everywhere; --memory MB gives them more (the fault
table at 256 MiB, where the free-memory queries must see past 64 MiB).

The expected texts are those of system "dos"; on the QEMU machines, with
the FreeDOS kernel and FreeCOM, a key with the suffix ".freedos" comes
first (stdout.freedos, say), where that kernel or shell behaves otherwise.

With --expect-mode MODE --mode-probe PROGRAM.EXE, the batch ends with
"PROGRAM.EXE mode", which prints the mode the runtime chose on the machine
(FAULTS.EXE does): it must be MODE.

--refusal checks that the program refuses to start: exit status 2 (read
through ERRORLEVEL), nothing on standard output.
"""
import argparse
import copy
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import cases as table  # noqa: E402
from dos_machines import (DOSBOX_CONFIG, DOSBOX_CONFIGS, QEMU_CONFIGS, SKIPPED,  # noqa: E402,F401
                          machine)

SYSTEM = "dos"


def variant_case(case, variant):
    """Case with the keys of a DOS variant (freedos) in place of the .dos ones."""
    if variant is None:
        return case
    chosen = copy.copy(case)
    chosen.fields = dict(case.fields)
    for key, value in case.fields.items():
        if key.endswith("." + variant):
            chosen.fields[key[:-len(variant)] + SYSTEM] = value
    return chosen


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


def measured(status_line):
    """Status, mode and {resource: (before, after)} of a status file."""
    words = status_line.decode("latin-1").split()
    status, mode = int(words[0]), words[1]
    resources = {words[i]: (words[i + 1], words[i + 2]) for i in range(3, len(words) - 2, 3)}
    return status, mode, resources


def result(folder, number, case, host_keeps):
    """The mismatches of case Number after the run."""
    status_line = read(folder, f"S{number}.TXT")
    if status_line is None:
        return ["no status file: the run did not end"]
    status, _, resources = measured(status_line)
    problems = table.check(case, SYSTEM, read(folder, f"O{number}.TXT") or b"",
                           read(folder, f"E{number}.TXT") or b"", status)
    for name, (before, after) in resources.items():
        if before != after and name not in host_keeps:
            problems.append(f"{name}: {before} before the run, {after} after")
    return problems


def refusal(where, program):
    """The run that must be refused: a list of problems."""
    with tempfile.TemporaryDirectory(prefix="tern-dos-") as folder:
        shutil.copy(program, os.path.join(folder, "PROGRAM.EXE"))
        lines = ["@ECHO OFF", "PROGRAM.EXE < NUL > OUT.TXT", "IF ERRORLEVEL 3 GOTO END",
                 "IF ERRORLEVEL 2 ECHO refused > STATUS.TXT", ":END"]
        with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        where.run(folder)
        problems = []
        if read(folder, "STATUS.TXT") is None:
            problems.append("exit status is not 2")
        if read(folder, "OUT.TXT") != b"":
            problems.append(f"standard output: {read(folder, 'OUT.TXT')!r}")
        return problems


def prepare(folder, tables, names, shell):
    """Writes the cases of Tables into Folder: the cases chosen and skipped."""
    chosen, skipped, lines = [], 0, ["@ECHO OFF"]
    for program, cases_file in tables:
        name = os.path.basename(program).upper()
        shutil.copy(program, os.path.join(folder, name))
        for plain_case in table.load(cases_file):
            case = variant_case(plain_case, shell)
            if names and case.name not in names:
                continue
            number = len(chosen)
            case_lines = batch_lines(number, case, name) if case.applies_to(SYSTEM) else None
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
    return chosen, skipped


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", default="dosbox",
                        choices=tuple(DOSBOX_CONFIGS) + QEMU_CONFIGS)
    parser.add_argument("--refusal", action="store_true")
    parser.add_argument("--program")
    parser.add_argument("--testrun")
    parser.add_argument("--table", action="append", default=[])
    parser.add_argument("--expect-mode")
    parser.add_argument("--mode-probe")
    parser.add_argument("--host-keeps", default="")
    parser.add_argument("--memory", type=int)
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    where = machine(options.machine)
    if where is None:
        return SKIPPED
    if options.memory:
        where.memory = options.memory
    if options.refusal:
        problems = refusal(where, options.program)
        print(f"{'FAIL' if problems else 'ok  '} refused on {options.machine}")
        for p in problems:
            print(f"     {p}")
        return 1 if problems else 0
    tables = [t.split("=", 1) for t in options.table]
    with tempfile.TemporaryDirectory(prefix="tern-dos-") as folder:
        chosen, skipped = prepare(folder, tables, options.names, where.shell)
        if options.expect_mode:
            probe = os.path.basename(options.mode_probe).upper()
            with open(os.path.join(folder, "RUN.BAT"), "a", newline="\r\n") as f:
                f.write(f"{probe} mode > MODE.TXT\n")
        shutil.copy(options.testrun, os.path.join(folder, "TESTRUN.EXE"))
        where.run(folder)
        failed = 0
        if options.expect_mode:
            mode = (read(folder, "MODE.TXT") or b"").decode("latin-1").strip()
            print(f"{'ok  ' if mode == options.expect_mode else 'FAIL'} the runtime chose "
                  f"{mode or 'nothing'}" + ("" if mode == options.expect_mode
                                              else f", expected {options.expect_mode}"))
            failed += mode != options.expect_mode
        for number, case in enumerate(chosen):
            problems = result(folder, number, case, options.host_keeps.split(","))
            print(f"{'FAIL' if problems else 'ok  '} {case.name}" +
                  (f" ({case.where})" if problems else ""))
            for p in problems:
                print(f"     {p}")
            failed += bool(problems)
    print(f"{options.machine}: {len(chosen) - failed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed or not chosen else 0


if __name__ == "__main__":
    sys.exit(main())
