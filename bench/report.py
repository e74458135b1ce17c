"""The table of the benchmark, as Markdown, for the terminal and for the
results file."""
import dos
import measure
from workloads import BATCH, PEERS

OTHERS = ("literal",) + PEERS + (BATCH,)


class Row:
    """One measured workload: its Results by program name, the cost per
    unit counted for some programs (Linux: instructions), and how its
    times read (Wall_Net: wall time net of start-up; Emulated: the DOS
    machine whose emulated time it is, net of start-up)."""

    def __init__(self, load, results, costs, cost_label, wall_net=False, emulated=None):
        self.load, self.results, self.costs = load, results, costs
        self.cost_label, self.wall_net, self.emulated = cost_label, wall_net, emulated

    def net(self):
        return self.wall_net or self.emulated is not None

    def median(self, name):
        result = self.results.get(name)
        return result.median(self.net()) if result else None

    def spread(self):
        if self.load.against not in self.results:
            return None
        return measure.ratio_spread(self.results["tern"], self.results[self.load.against],
                                    self.net())

    def cost(self, name):
        """The cost per unit of Name as text, or "-"."""
        unit, units = self.load.per_unit()
        if name in self.costs:
            value = self.costs[name]
            if value is None:
                return "-"
            return f"{_figure(value)} {self.cost_label}"
        seconds = self.median(name)
        if not self.net() or not unit or seconds is None:
            return "-"
        if self.emulated is not None:
            counts = seconds * self.emulated.rate / units
            return f"{_figure(counts)} {self.emulated.unit}/{'char' if unit == 'byte' else unit}"
        if unit == "byte":
            return f"{_figure(seconds * 1e9 / units)} ns/byte"
        return f"{_figure(seconds * 1e6 / units)} µs/{unit}"


def _figure(value):
    if value >= 100:
        return f"{value:.0f}"
    return f"{value:.3g}"


def _ms(seconds):
    if seconds is None:
        return "-"
    ms = seconds * 1000
    return f"{ms:.3g}" if ms < 1000 else f"{ms:.0f}"


def ratio_cells(spread, goal):
    """The cells tern / limit, quartiles and verdict of a row whose ratios
    have the quartiles Spread (or None: not run).  The ratio gets as many
    decimals as it takes to stand on the side of Goal its verdict says (a
    median just above 1.05 would read 1.05, missed), and a miss never reads
    as 0 %."""
    if spread is None:
        return "-", "-", "not run"
    q1, q2, q3 = spread
    if goal is None:
        return f"{q2:.2f}", f"{q1:.2f} – {q3:.2f}", "no goal"
    decimals = 2
    while (float(f"{q2:.{decimals}f}") <= goal) != (q2 <= goal) and decimals < 9:
        decimals += 1
    ratio, quartiles = f"{q2:.{decimals}f}", f"{q1:.{decimals}f} – {q3:.{decimals}f}"
    if q2 <= goal:
        return ratio, quartiles, "met"
    miss = (q2 / goal - 1) * 100
    return ratio, quartiles, f"**missed** by {miss:.0f} %" if miss >= 0.5 else \
        f"**missed** by {miss:.1g} %"


def _to_batch(row):
    """Tern / the batch file: the median of the per-round ratios, or "-"."""
    if BATCH not in row.results:
        return "-"
    spread = measure.ratio_spread(row.results["tern"], row.results[BATCH], row.net())
    return f"{spread[1]:#.3g}".rstrip(".") if spread else "-"


def _cells(row):
    goal = row.load.goal
    ratio, quartiles, verdict = ratio_cells(row.spread(), goal)
    peak = row.results["tern"].peak_kib() if row.load.line else None
    return ([row.load.name, "-" if goal is None else f"≤ {goal:.2f}", ratio, quartiles, verdict,
             _ms(row.median("tern")), _ms(row.median(row.load.against))]
            + [_ms(row.median(n)) for n in OTHERS] + [_to_batch(row)]
            + [row.cost("tern"), row.cost(row.load.against), row.cost("literal"),
               row.cost(BATCH), f"{peak / 1024:.1f}" if peak else "-"])


HEADER = (["workload", "goal", "tern / limit", "quartiles", "", "tern ms", "limit ms"]
          + [f"{n} ms" for n in OTHERS] + ["tern / batch"]
          + ["tern cost", "limit cost", "literal cost", "batch cost", "tern peak MiB"])


def table(rows):
    lines = ["| " + " | ".join(HEADER) + " |", "|" + "---|" * len(HEADER)]
    lines += ["| " + " | ".join(_cells(r)) + " |" for r in rows]
    return "\n".join(lines)


def _rounds(rows):
    out = []
    for row in rows:
        counts = {n: sum(r is not None for r in res.runs) for n, res in row.results.items()}
        out.append(f"- {row.load.name}: rounds {counts}"
                   + (f"; {row.load.note}" if row.load.note else ""))
    return "\n".join(out)


NOTES = """\
How to read it: each round runs tern and the limit back to back (which one
goes first alternates); *tern / limit* is the median of the per-round
ratios and *quartiles* their first and third quartile.  Times are medians
in milliseconds: wall time from start to exit on Linux; under wine net of
the run on the exit line alone (the start of the process); on DOS emulated
time under DOSBox (fixed cycles, {cycles} per emulated ms) and on the QEMU
machines of the DOS test kit, 16 MiB each (a clock that counts one
nanosecond per guest instruction), net of start-up.  Costs: on Linux the
instructions callgrind counts in user space per line, per byte of a long
line, per command (children not counted) or for the whole run (start-up),
all net of the run on the exit line alone; under wine microseconds per
line or nanoseconds per byte; on DOS emulated cycles (DOSBox) or guest
instructions (QEMU: the DOS kernel's, the BIOS's and the DPMI host's
among them) per line or character.  The peer shells write no prompt and run
nothing (a long line is a comment to them).  Peak memory is the largest
resident size of tern over the rounds.  On the Windows pipe rows, "extra
over the file", a Windows program makes the pipe and feeds it
(tools/feed.cpp); each round runs tern and the limit through it and from
the file, and the times are what the pipe adds to each one's file run: the
limit's is the pipe's own cost, and the ratio tern's extra over it.
*batch*: the system's own command processor running a batch file of the
same work (REM lines for the short lines, a line per command for the
commands), net of its run on a batch file that only turns echoing off:
cmd.exe under wine, FreeDOS's COMMAND.COM on the QEMU machines (DOSBox's
shell is the emulator's own code, which its clock does not see)."""


def render(rows, described, quick, sections=()):
    """The whole text; Sections: (title, table, how it is measured), each
    after the rounds."""
    head = "\n".join(f"- {name}: {value}" for name, value in described if value)
    note = NOTES.format(cycles=dos.CYCLES_PER_MS)
    quick_note = ("\n\n(--quick: tiny inputs, one or two rounds; the figures mean nothing)"
                  if quick else "")
    more = "".join(f"\n## {title}\n\n{text}\n\n{how.strip()}\n" for title, text, how in sections)
    return (f"{head}\n\n{table(rows)}\n\n{note}\n\nRounds:\n{_rounds(rows)}{quick_note}\n"
            + more)


def results_file(text):
    return ("# Benchmark results\n\n"
            "Written by `bench/run` (the full run); `bench/run --plot` draws\n"
            "[the picture](lines.png) below; [ANALYSIS.md](ANALYSIS.md) says where\n"
            "the cost goes and why a goal is missed.\n\n" + text +
            "\n![time against line length, and the cost per short line](lines.png)\n")
