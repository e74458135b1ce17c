#!/usr/bin/env python3
"""Runs the README's exact examples and compares what they print.

    check_examples.py --program TERN README.md

An example is an indented block right after a line `<!-- checked -->`.
Its lines that begin with "$ " are commands for /bin/sh, run one after
another in one shell, in a fresh folder that holds the tour's notes.txt
and todo.txt, with the folder of TERN first on PATH; the lines up to the
next command are what that command must write to standard output and
standard error together.  A place of detection (file.cpp:123) in an
expected line stands for any such place, since it moves with every edit.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

MARK = "<!-- checked -->"
PLACE = re.compile(r"[A-Za-z0-9_]+\.cpp:[0-9]+")
SEPARATOR = "@@end of command@@"


def examples(path):
    """Each checked block as a list of (command, expected lines)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found, i = [], 0
    while i < len(lines):
        if lines[i].strip() != MARK:
            i += 1
            continue
        i += 1
        while i < len(lines) and not lines[i].strip():
            i += 1
        block = []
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
        found.append((i, steps))
    return found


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
    expected = "".join(line + "\n" for line in expected_lines)
    pattern = PLACE.pattern.join(re.escape(part) for part in PLACE.split(expected))
    return re.fullmatch(pattern, got, re.DOTALL) is not None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("readme")
    options = parser.parse_args()
    found = examples(options.readme)
    failed = checked = 0
    for line, steps in found:
        for (command, expected), got in zip(steps, run(steps, options.program)):
            checked += 1
            if not matches(expected, got):
                failed += 1
                print(f"{options.readme}:{line}: $ {command}\n  expected {expected!r}\n"
                      f"  got      {got.splitlines()!r}")
    if not found:
        print(f"{options.readme}: no example marked {MARK}")
        return 1
    print(f"readme: {checked - failed} commands as shown, {failed} not")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
