#!/usr/bin/env python3
"""Puts the rows of some workloads, measured again, into the results file.

    merge.py RESULTS.md OUTPUT...

Each OUTPUT is what `bench/run --only TEXT` printed.  Its rows take the
place of the rows of the same workloads in RESULTS.md, rows of workloads
that are new go where the workloads' order puts them, and rows of
workloads that no longer exist go.  The other rows keep their figures,
with "-" in a column they did not have.  Each row taken from an OUTPUT
says in its line of rounds when and at which commit it was measured; the
note on how to read the table is the newest one.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dos  # noqa: E402
from workloads import dos_workloads, linux_workloads, windows_workloads  # noqa: E402

NOTE_START = "How to read it:"


def workload_names():
    """Every row's name in the table's order, as a full run gives them."""
    names = [w.name for w in linux_workloads(False) + windows_workloads(False, "win32")
             + windows_workloads(False, "win64")]
    loads = dos_workloads(False)
    names += [w.name for w in loads]
    for config in dos.QEMU_CONFIGS:
        names += [w.name.replace("dos,", f"dos on {config},", 1) for w in loads]
    return names


def _cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


class Text:
    """The parts of a printed table or results file that a merge touches:
    the description, the first table (header and rows by name), the note
    and the rounds (by name), with where the table, note and rounds lie."""

    def __init__(self, text):
        self.lines = text.split("\n")
        self.description = {}
        for line in self.lines:
            if line.startswith("- ") and ": " in line:
                key, value = line[2:].split(": ", 1)
                self.description.setdefault(key, value)
            if line.startswith("|"):
                break
        first = next(i for i, l in enumerate(self.lines) if l.startswith("|"))
        end = first
        while end < len(self.lines) and self.lines[end].startswith("|"):
            end += 1
        self.table = (first, end)
        self.header = _cells(self.lines[first])
        self.rows = {}
        for line in self.lines[first + 2:end]:
            cells = _cells(line)
            self.rows[cells[0]] = dict(zip(self.header, cells))
        note = next(i for i, l in enumerate(self.lines) if l.startswith(NOTE_START))
        note_end = self.lines.index("", note)
        self.note = (note, note_end)
        rounds = self.lines.index("Rounds:", note_end)
        rounds_end = rounds + 1
        self.rounds = {}
        while rounds_end < len(self.lines) and self.lines[rounds_end].startswith("- "):
            line = self.lines[rounds_end]
            self.rounds[line[2:].split(": rounds ", 1)[0]] = line
            rounds_end += 1
        self.rounds_span = (rounds + 1, rounds_end)


def merge(results, outputs):
    """The text of Results (a Text) with the rows of Outputs (Texts)."""
    header, note = results.header, results.lines[slice(*results.note)]
    rows, rounds = dict(results.rows), dict(results.rounds)
    for output in outputs:
        header, note = output.header, output.lines[slice(*output.note)]
        stamp = (f" (measured again {output.description.get('date', '?')}, "
                 f"tern {output.description.get('tern', '?')})")
        for name, row in output.rows.items():
            rows[name] = row
            rounds[name] = output.rounds.get(name, f"- {name}: rounds ?") + stamp
    names = [n for n in workload_names() if n in rows]
    table = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    table += ["| " + " | ".join(rows[n].get(column, "-") for column in header) + " |"
              for n in names]
    lines = results.lines
    (t0, t1), (n0, n1), (r0, r1) = results.table, results.note, results.rounds_span
    merged = (lines[:t0] + table + lines[t1:n0] + note + lines[n1:r0]
              + [rounds[n] for n in names if n in rounds] + lines[r1:])
    return "\n".join(merged)


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        results = Text(f.read())
    outputs = []
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            outputs.append(Text(f.read()))
    text = merge(results, outputs)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
