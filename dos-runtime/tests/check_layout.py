#!/usr/bin/env python3
"""Checks that the C++ side and the linker script agree with asm/layout.inc.

    check_layout.py DOS-RUNTIME-FOLDER

Every number that runtime/layout.hpp or dos.ld flags with a name of
layout.inc (a constant's comment, a static_assert's message) must equal
that name's value there, and every symbol that layout.inc declares must be
flagged in layout.hpp, and the other way round.  Prints each mismatch;
status 1 if there is one.
"""
import os
import re
import sys


def number(text):
    return int(text, 0)


def nasm_side(path):
    constants, symbols = {}, set()
    for line in open(path):
        code = line.split(";", 1)[0]
        m = re.match(r"\s*([A-Z][A-Z0-9_]*)\s+equ\s+(\S+)", code)
        if m:
            constants[m.group(1)] = number(m.group(2))
        m = re.match(r"\s*extern\s+(.+)", code)
        if m:
            symbols.update(s.strip() for s in m.group(1).split(","))
    return constants, symbols


def flagged_numbers(path):
    """(name, value, line number) for each number flagged with a name."""
    found = []
    for n, line in enumerate(open(path), 1):
        for pattern in (r"=\s*(0x[0-9a-fA-F]+|\d+)u?;\s*(?://|/\*)\s*([A-Z][A-Z0-9_]+)\b",
                        r"==\s*(0x[0-9a-fA-F]+|\d+),\s*\"([A-Z][A-Z0-9_]+)\""):
            for m in re.finditer(pattern, line):
                found.append((m.group(2), number(m.group(1)), n))
    return found


def flagged_symbols(path):
    return {m.group(1) for line in open(path)
            for m in [re.search(r"//\s*(tern_[a-z0-9_]+)\s*$", line)] if m}


def main():
    top = sys.argv[1]
    inc = os.path.join(top, "asm", "layout.inc")
    hpp = os.path.join(top, "runtime", "layout.hpp")
    constants, symbols = nasm_side(inc)
    problems = []
    checked = 0
    for path in (hpp, os.path.join(top, "dos.ld")):
        for name, value, line in flagged_numbers(path):
            checked += 1
            if name not in constants:
                problems.append(f"{path}:{line}: {name} is not in layout.inc")
            elif constants[name] != value:
                problems.append(f"{path}:{line}: {name} is {value}, layout.inc says {constants[name]}")
    cpp_symbols = flagged_symbols(hpp)
    shared = {s for s in symbols if s.startswith("tern_")}
    for s in sorted(shared - cpp_symbols):
        problems.append(f"{hpp}: {s}, declared in layout.inc, is not declared here")
    for s in sorted(cpp_symbols - shared):
        problems.append(f"{inc}: {s}, declared in layout.hpp, is not declared here")
    for p in problems:
        print(p)
    print(f"layout: {checked} numbers and {len(shared)} symbols compared, {len(problems)} mismatches")
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
