#!/usr/bin/env python3
"""Checks a document's figures against the benchmark's results.

    check_figures.py bench/README.md RESULTS.md

A paragraph of figures follows a line

    <!-- figures: COLUMN of ROW; COLUMN of ROW; ... -->

that names, in order, the cell of the results table each figure of the
paragraph comes from: the column by its heading, the row by its workload.
Every number with a decimal point in the paragraph is a figure, and each
must read exactly as its cell does (a goal without its "≤ ").  A figure
that is missing, left over or different is printed with the cell it should
be; exit status 1 then, and also when no paragraph is marked.
"""
import re
import sys

MARK = re.compile(r"^<!-- figures: (.*) -->$")
FIGURE = re.compile(r"\d+\.\d+")


def results_table(path):
    """{(workload, column): cell} of the table of Path."""
    with open(path, encoding="utf-8") as f:
        rows = [line.strip().strip("|").split("|") for line in f if line.startswith("|")]
    heading = [cell.strip() for cell in rows[0]]
    table = {}
    for row in rows[2:]:
        cells = [cell.strip() for cell in row]
        for column, cell in zip(heading[1:], cells[1:]):
            table[(cells[0], column)] = cell.removeprefix("≤ ")
    return table


def marked_paragraphs(path):
    """Each (line number, the named cells, the figures of the paragraph)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    for number, line in enumerate(lines, 1):
        mark = MARK.match(line.strip())
        if not mark:
            continue
        paragraph = []
        for following in lines[number:]:
            if not following.strip():
                break
            paragraph.append(following)
        cells = [tuple(reversed(name.split(" of ", 1))) for name in mark.group(1).split("; ")]
        found.append((number, cells, FIGURE.findall(" ".join(paragraph))))
    return found


def problems(readme, results):
    table = results_table(results)
    paragraphs = marked_paragraphs(readme)
    if not paragraphs:
        return [f"{readme}: no paragraph of figures is marked"]
    found = []
    for number, cells, figures in paragraphs:
        where = f"{readme}:{number}"
        for index in range(max(len(cells), len(figures))):
            cell = cells[index] if index < len(cells) else None
            figure = figures[index] if index < len(figures) else None
            if cell is None:
                found.append(f"{where}: {figure} is a figure that no cell is named for")
            elif cell not in table:
                found.append(f"{where}: {results} has no cell {cell[1]!r} of {cell[0]!r}")
            elif figure != table[cell]:
                found.append(f"{where}: {figure or 'nothing'} where {cell[1]} of "
                             f"{cell[0]} is {table[cell]}")
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    found = problems(*sys.argv[1:])
    for problem in found:
        print(problem)
    print(f"figures: {len(found)} problem(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
