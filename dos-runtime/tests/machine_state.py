#!/usr/bin/env python3
"""What TERN.EXE leaves of a DOS machine for the programs after it, on one
machine per run (one boot), and the longest lines its memory takes.

    machine_state.py --machine MACHINE --program TERN.EXE --testrun TESTRUN.EXE
                     --tools DIR [--bios-memory] [--host-keeps xms,ems]
                     [--resident-vectors LIST] [--memory MB]
                     [--line BYTES] [--arguments BYTES] [--foreign BYTES]
                     [--beyond BYTES] [--hold KIB]

DIR holds the test programs of tools/ (RESIDENT.COM, INT15.COM,
CLOBBER.COM, ALLOC15.COM, HOLDXMS.COM).  Each run of TERN.EXE goes through TESTRUN.EXE, whose
measures (free XMS and EMS, AH=88h, A20, the vectors) must be the same
after it as before (--host-keeps: what a resident DPMI host keeps in its
pool, as in run_dos.py).

- A resident program run from TERN.EXE (RESIDENT.COM hooks INT 15h, 21h
  and 2Fh, chaining each to the vector it found) changes those three
  vectors and nothing else (--resident-vectors: the list where a resident
  DPMI host keeps its own hooks in as well, as it must once a program has
  hooked after it); after TERN.EXE has ended, a program that fills
  every free block of conventional memory with code that ends the machine
  (INT15.COM) gets the same INT 15h answers (AH=88h, E801h, E820h) as
  before; the next TERN.EXE runs and leaves everything as it was.
- INT15.COM run from TERN.EXE gets no more from AH=88h than before.
- With --bios-memory (the machines where TERN.EXE takes its memory from
  the BIOS): there AH=88h answers less than before, and E820h (where the
  BIOS has it) shows the top of the usable range reserved; a command that
  writes the top MiB of what E820h reports free (CLOBBER.COM) leaves
  TERN.EXE's memory whole, so the command after it runs, in argument mode
  and when reading the line.  E820h's entries come as long as the BIOS's
  own (20 bytes, though the caller has room for 24).
- With --line: one line of BYTES characters read whole on a machine of
  --memory MiB (the QEMU machines only); with --arguments, a response
  file of BYTES characters (one word) taken whole as the arguments.
- With --beyond: a line of BYTES (a command in front of it) whose growth
  asks for more memory than the machine has, after nested TERN.EXEs have
  read lines of 1 MB (a DPMI host's pool grown), and on its own: the
  storage error, status 1, and nothing of the line run, where a host
  would grant the block without the memory to back it.
- With --hold: XMS of KIB KiB held for good (HOLDXMS.COM), so that
  tern's first blocks lie right after it, then tern in argument mode.
- With --foreign, on the machines where TERN.EXE takes the BIOS's memory:
  a classic allocator (ALLOC15.COM, which takes the top MiB that E801h
  reports and hooks INT 15h) made resident from tern, then a line of
  BYTES that tern's heap must hold without taking the allocator's memory,
  then its block checked, from tern and after it (tern may run out of
  memory, but the block is intact).
- Last, with --bios-memory on the QEMU machines: the kit's DPMI host made
  resident from TERN.EXE (it hooks INT 15h after tern and takes its
  memory below tern's; with --foreign a line of BYTES follows in the same
  tern, then a nested TERN.EXE as the host's client), after which the
  next TERN.EXE runs as its client, and so does TESTRUN.EXE, which would
  rather not be one where it has a way of its own.

A case that fails says what differs.  Status 77 when the machines are
missing.
"""
import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import run_dos  # noqa: E402

TOOLS = ("RESIDENT.COM", "INT15.COM", "CLOBBER.COM", "ALLOC15.COM", "HOLDXMS.COM")


def testrun(number, tail, stdin="NUL"):
    return f"TESTRUN.EXE E{number}.TXT S{number}.TXT TERN.EXE {tail} < {stdin} > O{number}.TXT"


class Checks:
    def __init__(self, folder, host_keeps):
        self.folder, self.host_keeps, self.failed = folder, host_keeps, 0

    def text(self, name):
        return (run_dos.read(self.folder, name) or b"").decode("latin-1")

    def report(self, name, problems):
        print(f"{'FAIL' if problems else 'ok  '} {name}")
        for p in problems:
            print(f"     {p}")
        self.failed += bool(problems)

    def run(self, number, vectors="-", stdout=None, contains=None, measures=True, mode=None,
            kept=()):
        """The problems of TESTRUN run Number: status 0, every measure the same
        but those Kept (the vectors: Vectors changed; none with Measures
        false: the run left a resident program), its output, the mode
        TESTRUN ran in."""
        line = run_dos.read(self.folder, f"S{number}.TXT")
        if line is None:
            return ["no status file: the run did not end"]
        status, ran_in, resources = run_dos.measured(line)
        problems = [] if status == 0 else [f"status {status}"]
        if mode is not None and ran_in != mode:
            problems.append(f"TESTRUN.EXE ran in mode {ran_in}, expected {mode}")
        for name, (before, after) in resources.items() if measures else ():
            if name == "vectors":
                if after != vectors:
                    problems.append(f"vectors changed: {after}, expected {vectors}")
            elif before != after and name not in self.host_keeps and name not in kept:
                problems.append(f"{name}: {before} before the run, {after} after")
        out, err = self.text(f"O{number}.TXT"), self.text(f"E{number}.TXT")
        if stdout is not None and out != stdout:
            problems.append(f"standard output {out!r}, expected {stdout!r}")
        if contains is not None and contains not in out:
            problems.append(f"standard output {out!r} lacks {contains!r}")
        if err:
            problems.append(f"standard error {err!r}")
        return problems

    def same_answers(self, before, after):
        first, then = self.text(before), self.text(after)
        if "88 " not in first:
            return [f"INT15.COM did not report before ({first!r})"]
        if first != then:
            return [f"INT 15h answered\n{first}before, and\n{then}after"]
        return []


def answers(text):
    """AH=88h's answer and the E820h entries (start, end, type, bytes given)
    of an INT15.COM report."""
    size, entries = None, []
    for line in text.splitlines():
        words = line.split()
        if words[:1] == ["88"] and words[1] == "0":
            size = int(words[2], 16)
        if words[:1] == ["E820"]:
            start, length = int(words[1] + words[2], 16), int(words[3] + words[4], 16)
            entries.append((start, start + length, int(words[5], 16), int(words[6], 16)))
    return size, entries


def held_from_commands(checks, options):
    """The problems of INT15.COM's answers under TERN.EXE (D.TXT) against B.TXT's."""
    (before, listed), (under, listed_under) = (answers(checks.text(n)) for n in ("B.TXT", "D.TXT"))
    if before is None or under is None:
        return ["INT15.COM did not report AH=88h before tern and under it"]
    problems = []
    if under > before or (options.bios_memory and under >= before):
        problems.append(f"AH=88h answers {under} KiB under tern, {before} KiB before")
    if options.bios_memory and listed:  # DOSBox's BIOS has no E820h
        top = max((end for _, end, kind, _ in listed if kind == 1), default=0)
        usable = max((end for _, end, kind, _ in listed_under if kind == 1), default=0)
        if usable >= top or not any(kind == 2 and start == usable and end == top
                                    for start, end, kind, _ in listed_under):
            problems.append(f"E820h under tern does not reserve {usable:#x}-{top:#x}: "
                            f"{listed_under}")
        sizes = {given for *_, given in listed}
        given = [entry for entry in listed_under if entry[3] not in sizes]
        if given:
            problems.append(f"E820h entries under tern of another length than the BIOS's "
                            f"{sorted(sizes)}: {given}")
    return problems


def batch(options):
    lines = ["@ECHO OFF", "INT15.COM > B.TXT", "TERN.EXE INT15.COM ; > D.TXT",
             testrun(1, "RESIDENT.COM ;"),
             "INT15.COM > A.TXT", testrun(2, "echo second ;")]
    if options.bios_memory:
        lines += [testrun(3, "CLOBBER.COM;echo after;"), testrun(4, "", "I4.TXT"),
                  "INT15.COM > C.TXT"]
    if options.line:
        lines.append(testrun(5, "", "LINE.TXT"))
    if options.arguments:
        lines.append(testrun(6, "@HUGE.LST"))
    if options.beyond:
        lines += [testrun(10, "", "I10.TXT"), testrun(11, "", "F10.TXT")]
    # From here on the machine has memory taken for good.
    if options.hold:
        lines += [f"HOLDXMS.COM {options.hold} > H.TXT", testrun(12, '"echo small;"')]
    if options.foreign:
        lines += [testrun(8, "", "I8.TXT"), "ALLOC15.COM C > K8.TXT"]
    # Last: from here on the machine has a DPMI host.
    if options.host:
        lines.append(testrun(9, "", "I9.TXT") if options.foreign
                     else "TERN.EXE HDPMI32.EXE -r ; > NUL")
        lines.append(testrun(7, "echo client ;"))
    return lines


def foreign_inputs(options):
    """File name and contents of the inputs of the --foreign cases."""
    line = b"x" * options.foreign + b"\r\n"
    return {"I8.TXT": b"ALLOC15.COM I;\r\n" + line + b"ALLOC15.COM C;\r\nexit\r\n",
            "I9.TXT": b"HDPMI32.EXE -r;\r\n" + line + b"TERN.EXE;\r\necho after;\r\nexit\r\nexit\r\n"}


def beyond_inputs(options):
    """File name and contents of the inputs of the --beyond cases."""
    megabyte = b"x" * 1000000 + b"\r\n"
    big = b"echo big;"
    return {"I10.TXT": megabyte + (b"TERN.EXE;\r\n" + megabyte) * 2 + b"TERN.EXE <F10.TXT;\r\n"
            + b"exit\r\n" * 3,
            "F10.TXT": big + b"x" * (options.beyond - len(big)) + b"\r\necho never;\r\nexit\r\n"}


def beyond(checks):
    """The problems of the --beyond cases: the storage error, the line not run."""
    problems = []
    for number, nested in ((10, True), (11, False)):
        out, err = checks.text(f"O{number}.TXT"), checks.text(f"E{number}.TXT")
        if "big" in out or "never" in out:
            problems.append(f"run {number}: the line or the one after it ran: {out[-200:]!r}")
        if err != "\r\nraised STORAGE_ERROR\r\n":
            problems.append(f"run {number}: standard error {err!r}")
        if not nested:
            line = run_dos.read(checks.folder, f"S{number}.TXT")
            status = run_dos.measured(line)[0] if line else None
            if status != 1:
                problems.append(f"run {number}: status {status}, expected 1")
    return problems


def allocator(checks):
    """The problems of the ALLOC15.COM case: its block intact, from tern (unless
    tern ran out of memory for the line) and after it."""
    problems = checks.run(8, contains="ALLOC15 holds", measures=False)
    out, err = checks.text("O8.TXT"), checks.text("E8.TXT")
    if err == "STORAGE_ERROR\r\n" and problems == ["status 1", f"standard error {err!r}"]:
        problems = []
    elif "intact" not in out:
        problems.append(f"the block checked from tern: {out!r}")
    after = checks.text("K8.TXT")
    if "intact" not in after:
        problems.append(f"the block checked after tern: {after!r}")
    return problems


def check(checks, options):
    checks.report("INT 15h as tern's commands see it", held_from_commands(checks, options))
    checks.report("a resident program run from tern changes its own vectors only",
                  checks.run(1, options.resident_vectors, contains="resident"))
    checks.report("after tern, memory filled: INT 15h answers as before",
                  checks.same_answers("B.TXT", "A.TXT"))
    checks.report("the next tern after the resident program", checks.run(2, contains="second"))
    if options.bios_memory:
        for number, how in ((3, "in argument mode"), (4, "reading the line")):
            problems = checks.run(number, contains="written\r\nafter\r\n")
            checks.report(f"a command that writes where E820h says memory is free, {how}",
                          problems)
        checks.report("after the writes: INT 15h answers as before",
                      checks.same_answers("B.TXT", "C.TXT"))
    if options.beyond:
        checks.report(f"a line of {options.beyond} bytes at {options.memory} MiB: more than "
                      f"the memory backs", beyond(checks))
    if options.hold:
        held = checks.text("H.TXT").strip()
        checks.report(f"tern after {options.hold} KiB of XMS held ({held}) at {options.memory} MiB",
                      checks.run(12, contains="small"))
    if options.foreign:
        held = "STORAGE_ERROR" not in checks.text("E8.TXT")
        checks.report(f"a resident allocator's block, then a line of {options.foreign} bytes "
                      f"at {options.memory} MiB ({'read' if held else 'too long'})",
                      allocator(checks))
        checks.report(f"a DPMI host made resident from tern, a line of {options.foreign} bytes, "
                      f"then tern as its client, at {options.memory} MiB",
                      checks.run(9, contains="after", measures=False))
    if options.host:
        # The host's pool grows from the BIOS's memory with its client's needs.
        checks.report("a DPMI host made resident from tern, then tern as its client",
                      checks.run(7, contains="client", mode="dpmi", kept=("int15",)))
    if options.line:
        checks.report(f"a line of {options.line} bytes at {options.memory} MiB",
                      checks.run(5, stdout="tern$ tern$ \r\n"))
    if options.arguments:
        checks.report(f"arguments of {options.arguments} bytes at {options.memory} MiB",
                      checks.run(6, stdout=""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", required=True,
                        choices=tuple(run_dos.DOSBOX_CONFIGS) + run_dos.QEMU_CONFIGS)
    parser.add_argument("--program", required=True)
    parser.add_argument("--testrun", required=True)
    parser.add_argument("--tools", required=True)
    parser.add_argument("--bios-memory", action="store_true")
    parser.add_argument("--host-keeps", default="")
    parser.add_argument("--resident-vectors", default="15,21,2F")
    parser.add_argument("--memory", type=int, default=16)
    parser.add_argument("--line", type=int, default=0)
    parser.add_argument("--arguments", type=int, default=0)
    parser.add_argument("--foreign", type=int, default=0)
    parser.add_argument("--beyond", type=int, default=0)
    parser.add_argument("--hold", type=int, default=0)
    options = parser.parse_args()
    where = run_dos.machine(options.machine)
    if where is None:
        return run_dos.SKIPPED
    where.memory = options.memory
    host = os.path.join(getattr(where, "kit", ""), "HDPMI32.EXE")
    options.host = options.bios_memory and os.path.isfile(host)
    with tempfile.TemporaryDirectory(prefix="tern-state-") as folder:
        shutil.copy(options.program, os.path.join(folder, "TERN.EXE"))
        shutil.copy(options.testrun, os.path.join(folder, "TESTRUN.EXE"))
        for tool in TOOLS:
            shutil.copy(os.path.join(options.tools, tool), folder)
        if options.host:
            shutil.copy(host, folder)
        with open(os.path.join(folder, "I4.TXT"), "wb") as f:
            f.write(b"CLOBBER.COM;echo after;\r\nexit\r\n")
        if options.line:
            with open(os.path.join(folder, "LINE.TXT"), "wb") as f:
                f.write(b"x" * options.line + b"\r\nexit\r\n")
        if options.arguments:
            with open(os.path.join(folder, "HUGE.LST"), "wb") as f:
                f.write(b"w" * options.arguments)
        inputs = {}
        if options.foreign:
            inputs.update(foreign_inputs(options))
        if options.beyond:
            inputs.update(beyond_inputs(options))
        for name, contents in inputs.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(contents)
        with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(batch(options)) + "\n")
        where.run(folder)
        checks = Checks(folder, options.host_keeps.split(","))
        check(checks, options)
    print(f"{options.machine}: {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
