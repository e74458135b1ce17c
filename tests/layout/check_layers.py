#!/usr/bin/env python3
"""Checks the layers of the source tree.

    check_layers.py [--show] [TOP]

Each folder of the program is one layer and includes only its own files,
those of the layers below it and the C library:

    startup/   main, start-up and termination, the report, fault handling
    shell/     tern, Parse_Command_Line, dosshell
    text/      Unbounded_String, text files, Ustrings, the stream calls
    base/      the system decision, errors, memory, the arguments

The DOS runtime (dos-runtime/) is the DOS build's C library: it includes
nothing of the program, and the program nothing of it but through the C
headers it provides.  shell/ and text/ are the same for every system: no
conditional there may test the system.  A violation is printed with its
file and line, and the exit status is 1; --show prints the include graph
between folders.
"""
import os
import re
import sys

LAYERS = ["base", "text", "shell", "startup"]
RUNTIME = "dos-runtime"
PORTABLE = ["shell", "text"]
SOURCE = re.compile(r".*\.(c|h|cpp|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b(.*)")
SYSTEM_WORDS = re.compile(r"\b(TERN_SYSTEM_\w+|_WIN32|_WIN64|__linux__|__unix__|__MSDOS__|"
                          r"__DJGPP__|__MINGW32__|_MSC_VER|__APPLE__|__i386__|__x86_64__)\b")


def folder_of(top, path):
    """The layer (or the runtime) that holds Path, or None."""
    relative = os.path.relpath(path, top).replace(os.sep, "/")
    if relative.startswith(RUNTIME + "/"):
        return RUNTIME
    head = relative.split("/", 1)[0]
    return head if head in LAYERS else None


def sources(top, folder):
    for root, _, names in os.walk(os.path.join(top, folder)):
        for name in sorted(names):
            if SOURCE.match(name):
                yield os.path.join(root, name)


def check_file(top, path, graph):
    """The problems of one file; adds its edges to Graph."""
    problems = []
    here = folder_of(top, path)
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        where = f"{os.path.relpath(path, top)}:{number}"
        included = INCLUDE.match(line)
        if included:
            target = os.path.normpath(os.path.join(os.path.dirname(path), included.group(1)))
            there = folder_of(top, target) if os.path.exists(target) else None
            if there is None or there == here:
                continue
            graph.setdefault(here, set()).add(there)
            if RUNTIME in (here, there):
                problems.append(f"{where}: {here}/ includes {there}/ (the runtime and the "
                                "program meet only through the C headers)")
            elif LAYERS.index(there) > LAYERS.index(here):
                problems.append(f"{where}: {here}/ includes {included.group(1)}, "
                                f"of the higher layer {there}/")
        condition = CONDITION.match(line)
        if condition and here in PORTABLE:
            word = SYSTEM_WORDS.search(condition.group(2))
            if word or condition.group(1) in ("ifdef", "ifndef") and "TERN_SYSTEM" in line:
                problems.append(f"{where}: {here}/ is the same for every system, "
                                f"but tests {word.group(1) if word else line.strip()}")
    return problems


def main():
    arguments = [a for a in sys.argv[1:] if a != "--show"]
    top = os.path.abspath(arguments[0] if arguments else
                          os.path.join(os.path.dirname(__file__), "..", ".."))
    graph, problems = {}, []
    for folder in LAYERS + [RUNTIME]:
        for path in sources(top, folder):
            problems += check_file(top, path, graph)
    if "--show" in sys.argv:
        for folder in sorted(graph):
            print(f"{folder}/ -> " + ", ".join(f"{t}/" for t in sorted(graph[folder])))
    for problem in problems:
        print(problem)
    print(f"layers: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
