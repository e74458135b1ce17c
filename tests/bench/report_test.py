#!/usr/bin/env python3
"""The benchmark table's ratio cells: each row must agree with itself.

    report_test.py BENCH-FOLDER

A median is shown with as many decimals as it takes to stand on the side
of its goal that the verdict names, and a miss never reads as 0 %.  Rows
of chosen figures, then a sweep of medians around each goal of the
workloads; and rows measured again merged into a results file.  Exit
status 1 on a failure."""
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[1] if len(sys.argv) > 1 else ".")
import longest  # noqa: E402
import merge  # noqa: E402
import report  # noqa: E402
import workloads  # noqa: E402

# (quartiles, goal, the three cells)
ROWS = [
    ((1.01, 1.0534, 1.09), 1.05, ("1.053", "1.010 – 1.090", "**missed** by 0.3 %")),
    ((0.99, 1.05, 1.09), 1.05, ("1.05", "0.99 – 1.09", "met")),
    ((0.99, 1.0496, 1.09), 1.05, ("1.05", "0.99 – 1.09", "met")),
    ((1.04, 1.134, 1.14), 1.20, ("1.13", "1.04 – 1.14", "met")),
    ((3.38, 3.39, 3.41), 3.00, ("3.39", "3.38 – 3.41", "**missed** by 13 %")),
    ((1.0, 1.050004, 1.1), 1.05, ("1.050004", "1.000000 – 1.100000", "**missed** by 0.0004 %")),
    (None, 1.05, ("-", "-", "not run")),
    ((0.9, 1.004, 1.1), None, ("1.00", "0.90 – 1.10", "no goal")),
]
MISSED = re.compile(r"\*\*missed\*\* by (\S+) %")


def contradiction(median, goal):
    """What is wrong with the cells of Median against Goal, or None."""
    ratio, _, verdict = report.ratio_cells((median, median, median), goal)
    shown_met = float(ratio) <= float(f"{goal:.2f}")
    if shown_met != (verdict == "met"):
        return f"{ratio} shown, {verdict}"
    missed = MISSED.fullmatch(verdict)
    if missed and float(missed.group(1)) == 0:
        return verdict
    return None


def longest_row(held_per_n):
    """The held / n and goal cells of a 256 MiB row of the longest-line
    table whose worst line held Held_Per_N times its length."""
    n = 130900354
    free_before = 300000
    found = longest.Found("xms", 256, free_before,
                          {n: (True, free_before - round(held_per_n * n / 1024))})
    cells = [cell.strip() for cell in longest.table([found]).splitlines()[2].split("|")]
    return cells[6], cells[7]


def results_text(header, rows, note):
    """A results file's parts: Rows are (name, cells after the name)."""
    table = ["| workload | " + " | ".join(header) + " |", "|" + "---|" * (len(header) + 1)]
    table += [f"| {name} | " + " | ".join(cells) + " |" for name, cells in rows]
    rounds = [f"- {name}: rounds {{'tern': 3}}" for name, _ in rows]
    return "\n".join(["# Benchmark results", "", "- date: then", "- tern: old", ""] + table
                      + ["", f"How to read it: {note}", "", "Rounds:"] + rounds
                      + ["", "## DOS: the longest line", "", "| machine |", "|---|", "| xms |"])


def merge_problems():
    """Rows measured again replace theirs, a new one goes where the
    workloads' order puts it, a gone one goes, an old row gets "-" in a
    new column, and the sections after the rounds stay."""
    first, second, third = merge.workload_names()[:3]
    old = results_text(["goal", "tern ms"], [(first, ["1", "10"]), ("gone, a row", ["1", "5"]),
                                             (third, ["1", "30"])], "old note")
    new = results_text(["goal", "tern ms", "batch ms"], [(third, ["1", "33", "90"]),
                                                         (second, ["2", "20", "80"])], "new note")
    text = merge.merge(merge.Text(old), [merge.Text(new.replace("then", "now"))])
    merged = merge.Text(text)
    wanted_rows = {first: ["1", "10", "-"], second: ["2", "20", "80"], third: ["1", "33", "90"]}
    found = []
    got_rows = {n: [r[c] for c in merged.header[1:]] for n, r in merged.rows.items()}
    if list(merged.rows) != [first, second, third] or got_rows != wanted_rows:
        found.append(f"rows {got_rows}")
    if list(merged.rounds) != [first, second, third] or \
            "measured again now" not in merged.rounds[second] or \
            "measured again" in merged.rounds[first]:
        found.append(f"rounds {merged.rounds}")
    if "new note" not in text or "old note" in text or not text.endswith("| xms |"):
        found.append("note or the sections after the rounds")
    return found


def main():
    failed = 0
    for problem in merge_problems():
        failed += 1
        print(f"FAIL merging rows measured again: {problem}")
    # A line that held a hair over 1.5n once read "1.50"; held / n is shown,
    # not judged, as the longest line is the goal.
    for held_per_n in (1.5003, 1.4999, 1.58):
        shown, verdict = longest_row(held_per_n)
        ratio = float(shown.split()[0])
        if (ratio <= 1.5) != (held_per_n <= 1.5) or verdict != "≥ 240,000,000 **missed**":
            failed += 1
            print(f"FAIL longest line, held {held_per_n} n: {shown}, {verdict}")
    for spread, goal, wanted in ROWS:
        got = report.ratio_cells(spread, goal)
        if got != wanted:
            failed += 1
            print(f"FAIL {spread} against {goal}: {got}, not {wanted}")
    loads = (workloads.linux_workloads(False) + workloads.windows_workloads(False)
             + workloads.windows_workloads(False, "win64") + workloads.dos_workloads(False))
    goals = {load.goal for load in loads if load.goal is not None}
    for goal in sorted(goals):
        for step in range(-2000, 2001):
            median = goal + step * 1e-6
            problem = contradiction(median, goal)
            if problem:
                failed += 1
                print(f"FAIL median {median!r} against {goal}: {problem}")
                break
    print(f"benchmark rows: {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
