"""The longest line the DOS build reads, per machine and memory size, and
the memory it holds for a line.

The reader's block grows by half from 1024 characters and, where that
much memory cannot be had, by as much as can (text/ustrings.cpp), so the
longest line comes close to the memory there is.  Each machine tries, in
one boot, lines of a rising series of lengths, from 86 % of its memory to
all of it in steps of 2 %, and one just past a step of the growth by half
at about half the memory, where the block is largest for its line: the
longest line is the longest read whole, within 2 % of the memory.  LINE.COM (line-dos.asm)
writes each line inside the machine, so that no large file crosses to its
disk.

The line begins with the command MEMFREE.COM (memfree-dos.asm), which tern
runs while it holds the whole line: the free extended memory it reports
then, against a run before tern, is what tern holds for the line (both
runs under TESTRUN.EXE, whose own memory is the same in both).  No clock
is read here, so QEMU runs without counting instructions.  A DPMI
host keeps in its pool what it once took, so there the figure is the
most tern held.
"""
import os

import dos
import report

GROWTH_START = 1024
COMMAND = "MEMFREE.COM;"
MEMORIES = (16, 256)
# The least longest line per memory size, in characters.
GOALS = {16: 14500000, 256: 240000000}
FRACTIONS = (0.86, 0.88, 0.90, 0.92, 0.94, 0.96, 0.98, 1.00)  # all of it cannot fit


def capacities(most):
    """The capacities of the growth by half, up to Most."""
    found, capacity = [], GROWTH_START
    while capacity <= most:
        found.append(capacity)
        capacity += capacity // 2
    return found


def lengths(memory_mib):
    """The line lengths tried on a machine of Memory_Mib: one past the last
    capacity below 60 % of the memory, then the rising series."""
    top = memory_mib * 1024 * 1024
    below = [c for c in capacities(top) if c <= top * 0.6]
    return [below[-1] + 1] + [int(top * f) for f in FRACTIONS]


class Found:
    """What one machine gave: the free KiB before, and per length whether
    it was read whole and the KiB free while tern held it."""

    def __init__(self, machine, memory, free_before, runs):
        self.machine, self.memory = machine, memory
        self.free_before, self.runs = free_before, runs  # {n: (read, free or None)}

    def longest(self):
        read = [n for n, (ok, _) in self.runs.items() if ok]
        return max(read) if read else None

    def first_failure(self):
        failed = [n for n, (ok, _) in self.runs.items() if not ok]
        return min(failed) if failed else None

    def held(self, n):
        """Bytes tern held for a line of N, or None."""
        ok, free = self.runs.get(n, (False, None))
        if not ok or free is None or self.free_before is None:
            return None
        return (self.free_before - free) * 1024

    def worst(self):
        """(n, held / n) where held / n is largest among the lines read."""
        ratios = [(n, self.held(n) / n) for n, (ok, _) in self.runs.items()
                  if ok and self.held(n) is not None]
        return max(ratios, key=lambda r: r[1]) if ratios else None


def _number(data):
    for word in (data or b"").split():
        if word.isdigit():
            return int(word)
    return None


def on(machine, memory):
    """Tries the lengths on Machine (with Memory MiB): a Found."""
    tried = lengths(memory)
    lines = ["TESTRUN.EXE E0.TXT S0.TXT MEMFREE.COM > M0.TXT"]
    for number, n in enumerate(tried, 1):
        lines += [f"LINE.COM {n} {COMMAND} > L.TXT",
                  f"TESTRUN.EXE E{number}.TXT S{number}.TXT TERN.EXE < L.TXT > O{number}.TXT",
                  "DEL L.TXT"]
    machine.run(lines, disk_mb=int(max(tried) / 2**20 * 1.3) + 64)
    runs = {}
    for number, n in enumerate(tried, 1):
        status = (machine.read(f"S{number}.TXT") or b"").split()
        runs[n] = (status[:1] == [b"0"], _number(machine.read(f"O{number}.TXT")))
    return Found(machine.name, memory, _number(machine.read("M0.TXT")), runs)


def measure(kit, files, extra):
    """Per QEMU configuration and memory size, and DOSBox's 16 MiB: Founds.
    Files: the programs of dos.Machine; Extra: LINE.COM and MEMFREE.COM."""
    machines = [dos.Machine(*files)]
    memories = [16]
    if kit is not None:
        for memory in MEMORIES:
            for config in dos.QEMU_CONFIGS:
                machines.append(dos.Qemu_Machine(kit, config, memory, files, counting=False))
                memories.append(memory)

    def one(index):
        machine = machines[index]
        with machine:
            for path in extra:
                machine.put(os.path.basename(path), path)
            return on(machine, memories[index])
    # All at once: no clock is read here, and the large lines take the
    # 256 MiB machines many minutes each.
    return dos.on_each(list(range(len(machines))), one, at_once=len(machines))


def _mb(n):
    return "-" if n is None else f"{n / 1e6:.2f} MB"


def _count(n):
    return "-" if n is None else f"{n:,}"


def table(found):
    """The Markdown table of Founds."""
    lines = ["| machine | memory | longest line read | the first that fails | held for it | "
             "most held / n (at n) | goal |",
             "|---|---|---|---|---|---|---|"]
    for f in found:
        longest, worst = f.longest(), f.worst()
        held = f.held(longest) if longest else None
        verdict = []
        if f.memory in GOALS:
            goal = GOALS[f.memory]
            verdict.append(f"≥ {goal:,} " + ("met" if longest and longest >= goal else "**missed**"))
        # What the line holds beyond its length is shown, not judged: the
        # line's last step takes what is left, so the longest line is the
        # goal.  As many digits as tell it from 1.5.
        shown = "-"
        if worst:
            shown = f"{report.ratio_cells((worst[1],) * 3, 1.5)[0]} (at {worst[0]})"
        lines.append(f"| {f.machine} | {f.memory} MiB | {_count(longest)} ({_mb(longest)}) | "
                     f"{_count(f.first_failure())} | {_mb(held)} | {shown} | "
                     + "; ".join(verdict) + " |")
    return "\n".join(lines)
