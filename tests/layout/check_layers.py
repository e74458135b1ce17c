#!/usr/bin/env python3
"""Checks the layers of the source tree.

    check_layers.py [--show] [-I DIR]... [TOP]

Each folder of the program is one layer and includes only its own files,
those of the layers below it and the C library:

    startup/   main, start-up and termination, the report, fault handling
    shell/     tern, Parse_Command_Line, dosshell
    text/      Unbounded_String, text files, Ustrings, the stream calls
    base/      the system decision, errors, memory, the arguments

The DOS runtime (dos-runtime/) is the DOS build's C library: it includes
nothing of the program, and the program nothing of it but through the C
headers it provides.  Inside it, the files of runtime/ and libc/ (a file
and its header one unit, by name) include one another without a circle,
so that calls run only downwards; --show prints them by floor, each unit
above every unit it includes.  shell/ and text/ are the same for every system: no
conditional there may test the system.

An include is found as the compiler finds it: "..." in the including
file's folder, then in each -I directory in order; <...> in the -I
directories only (the build gives them: the project root, the DOS
runtime's folders; a relative DIR is taken from TOP).  An include that is found nowhere is the C library's,
unless a folder of its path names a layer or the runtime: then the check
cannot see where it leads, and it is a violation too, as is an include
whose name is a macro.  A violation is printed with its file and line, and
the exit status is 1; --show prints the include graph between folders.
"""
import os
import re
import sys

LAYERS = ["base", "text", "shell", "startup"]
RUNTIME = "dos-runtime"
C_HEADERS = RUNTIME + "/include/"
PORTABLE = ["shell", "text"]
SOURCE = re.compile(r".*\.(c|h|cpp|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\b\s*(?:"([^"]+)"|<([^>]+)>|(.*))')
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


def resolve(path, name, quoted, include_dirs):
    """The file the compiler takes for an include of Name from Path, or None."""
    folders = ([os.path.dirname(path)] if quoted else []) + include_dirs
    for folder in folders:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def names_a_folder(name):
    """The layer (or the runtime) a folder of an include's path names, or None."""
    for part in name.replace("\\", "/").split("/")[:-1]:
        if part in LAYERS or part == RUNTIME:
            return part
    return None


def check_include(top, path, here, included, include_dirs, graph):
    """What is wrong with one include line (a sentence), or None."""
    quoted, angled, other = included.groups()
    name = quoted or angled
    if name is None:
        return f"{here}/ includes {other.strip()}, a name the check cannot follow"
    target = resolve(path, name, quoted is not None, include_dirs)
    if target is None:
        named = names_a_folder(name)
        return None if named is None else (f"{here}/ includes {name}, which names {named}/ "
                                           "but is found in no include directory")
    there = folder_of(top, target)
    if there is None or there == here:
        return None
    if here != RUNTIME and os.path.relpath(target, top).replace(os.sep, "/").startswith(C_HEADERS):
        return None  # the C library of the DOS build
    graph.setdefault(here, set()).add(there)
    if RUNTIME in (here, there):
        return (f"{here}/ includes {there}/ (the runtime and the program meet only "
                "through the C headers)")
    if LAYERS.index(there) > LAYERS.index(here):
        return f"{here}/ includes {name}, of the higher layer {there}/"
    return None


def check_file(top, path, include_dirs, graph):
    """The problems of one file; adds its edges to Graph."""
    problems = []
    here = folder_of(top, path)
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        where = f"{os.path.relpath(path, top)}:{number}"
        included = INCLUDE.match(line)
        if included:
            problem = check_include(top, path, here, included, include_dirs, graph)
            if problem:
                problems.append(f"{where}: {problem}")
        condition = CONDITION.match(line)
        if condition and here in PORTABLE:
            word = SYSTEM_WORDS.search(condition.group(2))
            if word or condition.group(1) in ("ifdef", "ifndef") and "TERN_SYSTEM" in line:
                problems.append(f"{where}: {here}/ is the same for every system, "
                                f"but tests {word.group(1) if word else line.strip()}")
    return problems


UNITS = [RUNTIME + "/runtime", RUNTIME + "/libc"]


def unit_graph(top, include_dirs):
    """{unit: units it includes} of the runtime's files (quoted includes)."""
    folders = [os.path.join(top, folder) for folder in UNITS]
    graph = {}
    for folder in UNITS:
        for path in sources(top, folder):
            unit = os.path.splitext(os.path.basename(path))[0]
            graph.setdefault(unit, set())
            with open(path, encoding="latin-1") as f:
                for line in f:
                    included = INCLUDE.match(line)
                    if not included or included.group(1) is None:
                        continue
                    target = resolve(path, included.group(1), True, include_dirs)
                    if target and os.path.dirname(target) in folders:
                        there = os.path.splitext(os.path.basename(target))[0]
                        if there != unit:
                            graph[unit].add(there)
    return graph


def circle(graph):
    """A circle of units (first unit repeated at the end), or None."""
    state, path = {}, []

    def visit(unit):
        state[unit] = "open"
        path.append(unit)
        for there in sorted(graph.get(unit, ())):
            if state.get(there) == "open":
                return path[path.index(there):] + [there]
            if there not in state:
                found = visit(there)
                if found:
                    return found
        path.pop()
        state[unit] = "done"
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


def floors(graph):
    """{unit: floor}: 0 for a unit that includes none, else one above the
    highest it includes.  The graph has no circle."""
    floor = {}

    def of(unit):
        if unit not in floor:
            floor[unit] = 1 + max((of(there) for there in graph.get(unit, ())), default=-1)
        return floor[unit]

    for unit in graph:
        of(unit)
    return floor


def options(arguments):
    """The include directories (-I DIR or -IDIR) and the top of the tree."""
    include_dirs, rest = [], []
    words = iter(arguments)
    for word in words:
        if word == "-I":
            include_dirs.append(next(words))
        elif word.startswith("-I"):
            include_dirs.append(word[2:])
        elif word != "--show":
            rest.append(word)
    top = os.path.abspath(rest[0] if rest else
                          os.path.join(os.path.dirname(__file__), "..", ".."))
    return [os.path.join(top, d) for d in include_dirs if d], top


def main():
    include_dirs, top = options(sys.argv[1:])
    graph, problems = {}, []
    for folder in LAYERS + [RUNTIME]:
        for path in sources(top, folder):
            problems += check_file(top, path, include_dirs, graph)
    units = unit_graph(top, include_dirs)
    found = circle(units)
    if found:
        problems.append(f"{RUNTIME}/: a circle of files that include one another: "
                        + " -> ".join(found))
    if "--show" in sys.argv:
        for folder in sorted(graph):
            print(f"{folder}/ -> " + ", ".join(f"{t}/" for t in sorted(graph[folder])))
        if not found:
            floor = floors(units)
            for level in range(max(floor.values(), default=-1), -1, -1):
                print(f"{RUNTIME}/ floor {level}: "
                      + ", ".join(sorted(u for u in floor if floor[u] == level)))
    for problem in problems:
        print(problem)
    print(f"layers: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
