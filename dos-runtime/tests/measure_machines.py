#!/usr/bin/env python3
"""Prints what TERN.EXE costs on each DOS test machine: the mode it runs
in, the time of a 3 MB line, the memory it holds while a command runs, and
whether everything came back at its end.

    measure_machines.py --program TERN.EXE --testrun TESTRUN.EXE --faults FAULTS.EXE
                        [--memory MB] [--largest] [MACHINE...]

On each machine one batch runs the kit's PROBE.COM twice, once as a
command of COMMAND /C and once as a command of TERN.EXE: the difference in
free conventional memory (the largest block), XMS and EMS pages is what
tern holds while a command runs.  A second boot has TESTRUN.EXE run
TERN.EXE on one line of 3,000,000 characters, which TESTRUN compares the
resources around; the line's time is what that boot took longer than one
that runs TERN.EXE on an empty line (the emulated machines run at the
host's pace; the BIOS timer is no clock here, as it stops while the raw
modes keep interrupts off).  Best of three.  Figures only: nothing here
passes or fails.

With --largest it prints instead the longest line each machine reads
whole (status 0), found by halving the range between what reads and what
does not to 1/64 of the memory: a boot per try.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import run_dos  # noqa: E402

MACHINES = ("plain", "xms", "vcpi", "dpmi", "vcpi-dpmi")
PROBES = ["COMMAND /C PROBE > P0.TXT", "TERN.EXE PROBE; > P1.TXT", "FAULTS.EXE mode > M.TXT"]
LINE = ["TESTRUN.EXE E.TXT S.TXT TERN.EXE < {} > O.TXT"]


def probe(folder, name):
    """{low, xms, ems} free, from a PROBE.COM report."""
    text = (run_dos.read(folder, name) or b"").decode("latin-1")
    found = {}
    for key, pattern in (("low", r"largest free block (\d+) bytes"), ("xms", r"free=(\d+) KB"),
                         ("ems", r"pages free/total=(\d+)/")):
        m = re.search(pattern, text)
        found[key] = int(m.group(1)) if m else None
    return found


def held(before, after, key, unit):
    if before[key] is None or after[key] is None:
        return "-"
    return f"{before[key] - after[key]} {unit}"


def boot(where, folder, lines):
    """The seconds a boot that runs Lines takes."""
    with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
        f.write("\n".join(["@ECHO OFF"] + lines) + "\n")
    start = time.monotonic()
    where.run(folder)
    return time.monotonic() - start


def measure(where, name, options):
    with tempfile.TemporaryDirectory(prefix="tern-measure-") as folder:
        shutil.copy(os.path.join(where.kit, "PROBE.COM"), folder)
        for path, target in ((options.program, "TERN.EXE"), (options.testrun, "TESTRUN.EXE"),
                             (options.faults, "FAULTS.EXE")):
            shutil.copy(path, os.path.join(folder, target))
        for file, length in (("BIG.TXT", 3000000), ("EMPTY.TXT", 0)):
            with open(os.path.join(folder, file), "wb") as f:
                f.write(b"x" * length + b"\r\nexit\r\n")
        boot(where, folder, PROBES)
        line = min(boot(where, folder, [LINE[0].format("BIG.TXT")]) -
                   boot(where, folder, [LINE[0].format("EMPTY.TXT")]) for _ in range(3))
        mode = (run_dos.read(folder, "M.TXT") or b"?").decode("latin-1").strip()
        direct, under = probe(folder, "P0.TXT"), probe(folder, "P1.TXT")
        status = (run_dos.read(folder, "S.TXT") or b"").decode("latin-1").split()
        back = " ".join(f"{status[i]} {'same' if status[i + 1] == status[i + 2] else status[i + 1] + '->' + status[i + 2]}"
                        for i in range(3, len(status) - 2, 3))
        seconds = f"{line:.1f} s"
        print(f"{name:10} {mode:9} {seconds:>8} {held(direct, under, 'low', 'B'):>9}"
              f" {held(direct, under, 'xms', 'KiB'):>9} {held(direct, under, 'ems', 'pages'):>10}  {back}")


def reads_whole(where, folder, length):
    """Whether TERN.EXE reads a line of Length characters and ends with status 0."""
    with open(os.path.join(folder, "LINE.TXT"), "wb") as f:
        f.write(b"x" * length + b"\r\nexit\r\n")
    for name in ("S.TXT", "O.TXT"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    boot(where, folder, [LINE[0].format("LINE.TXT")])
    status = (run_dos.read(folder, "S.TXT") or b"").split()
    return bool(status) and status[0] == b"0" and run_dos.read(folder, "O.TXT") == b"tern$ tern$ \r\n"


def largest(where, name, options):
    memory = options.memory << 20
    with tempfile.TemporaryDirectory(prefix="tern-measure-") as folder:
        for path, target in ((options.program, "TERN.EXE"), (options.testrun, "TESTRUN.EXE")):
            shutil.copy(path, os.path.join(folder, target))
        low, high = 0, memory * 3 // 4
        while high - low > memory // 64:
            middle = (low + high) // 2
            if reads_whole(where, folder, middle):
                low = middle
            else:
                high = middle
        print(f"{name:10} {low / 1e6:8.1f} MB read whole, {high / 1e6:8.1f} MB not", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--testrun", required=True)
    parser.add_argument("--faults", required=True)
    parser.add_argument("--memory", type=int, default=16, help="MiB of the QEMU machines")
    parser.add_argument("--largest", action="store_true")
    parser.add_argument("machines", nargs="*", default=MACHINES)
    options = parser.parse_args()
    if not options.largest:
        print(f"{'machine':10} {'mode':9} {'3 MB line':>8} {'low held':>9} {'XMS held':>9} "
              f"{'EMS held':>10}  after the line (TESTRUN)")
    for name in options.machines:
        where = run_dos.machine(name)
        if where is None:
            return run_dos.SKIPPED
        where.quiet, where.memory = True, options.memory
        (largest if options.largest else measure)(where, name, options)
    return 0


if __name__ == "__main__":
    sys.exit(main())
