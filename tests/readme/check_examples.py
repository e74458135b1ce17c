#!/usr/bin/env python3
"""Runs the exact examples of the documents and compares what they print.

    check_examples.py --program TERN DOCUMENT...

An example is an indented block right after a line `<!-- checked -->`.
Its lines that begin with "$ " are commands for /bin/sh, run one after
another in one shell, in a fresh folder that holds the tour's notes.txt
and todo.txt, with the folder of TERN first on PATH; the lines up to the
next command are what that command must write to standard output and
standard error together, byte for byte.

A place of detection moves with every edit, so a document shows one as
file.cpp:LINE, a placeholder the reader can see is one: in an expected
line it stands for that file and any line number.  A place with a number
(file.cpp:123) is compared as it stands inside a checked example and is a
fault anywhere else, since nothing would hold it to the program.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

MARK = "<!-- checked -->"
PLACEHOLDER = re.compile(r"([A-Za-z0-9_]+\.[ch]pp):LINE\b")
PLACE = re.compile(r"[A-Za-z0-9_]+\.[ch]pp:[0-9]+")
SEPARATOR = "@@end of command@@"


def examples(path):
    """Each checked block as (the line after it, a list of (command,
    expected lines), the numbers of its lines)."""
    lines = read_lines(path)
    found, i = [], 0
    while i < len(lines):
        if lines[i].strip() != MARK:
            i += 1
            continue
        i += 1
        while i < len(lines) and not lines[i].strip():
            i += 1
        block, first = [], i
        while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
            block.append(lines[i][4:])
            i += 1
        while block and not block[-1].strip():
            block.pop()
        steps = []
        for line in block:
            if line.startswith("$ "):
                steps.append((line[2:], []))
            elif steps:
                steps[-1][1].append(line)
        found.append((i, steps, set(range(first + 1, i + 1))))
    return found


def unchecked_places(lines, checked):
    """(line number, place) of each numbered place on a line not in Checked,
    the set of line numbers (from 1) that a test compares with the program."""
    return [(number, place) for number, line in enumerate(lines, 1) if number not in checked
            for place in PLACE.findall(line)]


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")


def run(steps, program):
    """What each command wrote, in one shell that keeps $? across them."""
    script = ["__status=0"]
    for command, _ in steps:
        script += [f"(exit $__status); {{ {command}; }} 2>&1", "__status=$?", f"echo '{SEPARATOR}'"]
    with tempfile.TemporaryDirectory() as folder:
        for name in ("notes.txt", "todo.txt"):
            open(os.path.join(folder, name), "w").close()
        environment = dict(os.environ, LC_ALL="C",
                           PATH=os.path.dirname(os.path.abspath(program)) + ":" + os.environ["PATH"])
        done = subprocess.run(["/bin/sh", "-c", "\n".join(script)], cwd=folder, env=environment,
                              capture_output=True, timeout=60)
    pieces = done.stdout.decode("latin-1").split(SEPARATOR + "\n")
    return pieces[:len(steps)]


def matches(expected_lines, got):
    """Whether Got is the expected lines, each file.cpp:LINE standing for a
    place in that file."""
    expected = "".join(line + "\n" for line in expected_lines)
    pattern, last = "", 0
    for placeholder in PLACEHOLDER.finditer(expected):
        pattern += re.escape(expected[last:placeholder.start()])
        pattern += re.escape(placeholder.group(1)) + ":[0-9]+"
        last = placeholder.end()
    pattern += re.escape(expected[last:])
    return re.fullmatch(pattern, got, re.DOTALL) is not None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("documents", nargs="+")
    options = parser.parse_args()
    failed = checked = 0
    for document in options.documents:
        found = examples(document)
        for line, steps, _ in found:
            for (command, expected), got in zip(steps, run(steps, options.program)):
                checked += 1
                if not matches(expected, got):
                    failed += 1
                    print(f"{document}:{line}: $ {command}\n  expected {expected!r}\n"
                          f"  got      {got.splitlines()!r}")
        compared = set().union(*(numbers for _, _, numbers in found))
        for number, place in unchecked_places(read_lines(document), compared):
            failed += 1
            print(f"{document}:{number}: {place} is a place that no example checks; "
                  f"write {place.split(':')[0]}:LINE")
    if not checked:
        print(f"{' '.join(options.documents)}: no example marked {MARK}")
        return 1
    print(f"examples: {checked} commands run, {failed} fault(s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
