#!/usr/bin/env python3
"""The benchmark table's ratio cells: each row must agree with itself.

    report_test.py BENCH-FOLDER

A median is shown with as many decimals as it takes to stand on the side
of its goal that the verdict names, and a miss never reads as 0 %.  Rows
of chosen figures, then a sweep of medians around each goal of the
workloads.  Exit status 1 on a failure."""
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[1] if len(sys.argv) > 1 else ".")
import longest  # noqa: E402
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


def main():
    failed = 0
    # A line that held a hair over 1.5n once read "1.50 ... missed by 0 %".
    for held_per_n in (1.5003, 1.4999, 1.58):
        shown, verdict = longest_row(held_per_n)
        ratio = float(shown.split()[0])
        missed = MISSED.search(verdict)
        if (ratio <= 1.5) != (missed is None) or (missed and float(missed.group(1)) == 0):
            failed += 1
            print(f"FAIL longest line, held {held_per_n} n: {shown}, {verdict}")
    for spread, goal, wanted in ROWS:
        got = report.ratio_cells(spread, goal)
        if got != wanted:
            failed += 1
            print(f"FAIL {spread} against {goal}: {got}, not {wanted}")
    loads = (workloads.linux_workloads(False) + workloads.windows_workloads(False)
             + workloads.windows_workloads(False, "win64") + workloads.dos_workloads(False))
    goals = {load.goal for load in loads}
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
