#!/usr/bin/env python3
"""Fails when the DOS runtime's files call one another in a circle.

    check_calls.py [--nm NM] [--show] OBJECT...

Each object is one file of runtime/ or libc/, compiled for DOS.  A file
calls another where it uses a symbol the other defines (nm's undefined
and defined symbols); the calls must form no circle, so that they run
only downwards, as the includes do (tests/layout/check_layers.py).  A
circle is printed, and the exit status is 1; --show prints the files by
floor, each above every file it calls.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "tests", "layout"))
from check_layers import circle, floors  # noqa: E402


def unit(path):
    """runtime/mode.cpp.obj -> mode."""
    return os.path.basename(path).split(".", 1)[0]


def call_graph(nm, objects):
    defined, used = {}, {}
    for path in objects:
        name = unit(path)
        listing = subprocess.run([nm, path], capture_output=True, text=True, check=True).stdout
        for line in listing.splitlines():
            words = line.split()
            if len(words) == 2 and words[0] == "U":
                used.setdefault(name, set()).add(words[1])
            elif len(words) == 3 and words[1] in "TtDdBbRrWV" and words[1].isupper():
                defined.setdefault(words[2], name)
    graph = {unit(path): set() for path in objects}
    for name, symbols in used.items():
        for symbol in symbols:
            there = defined.get(symbol)
            if there is not None and there != name:
                graph[name].add(there)
    return graph


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--show", action="store_true")
    parser.add_argument("objects", nargs="+")
    options = parser.parse_args()
    graph = call_graph(options.nm, options.objects)
    found = circle(graph)
    if found:
        print("a circle of files that call one another: " + " -> ".join(found))
    elif options.show:
        floor = floors(graph)
        for level in range(max(floor.values(), default=-1), -1, -1):
            print(f"floor {level}: " + ", ".join(sorted(u for u in floor if floor[u] == level)))
    print(f"calls: {len(graph)} files, {'a circle' if found else 'no circle'}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
