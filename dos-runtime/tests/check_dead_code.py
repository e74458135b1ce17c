#!/usr/bin/env python3
"""Fails when a DOS program carries code or data that nothing reaches.

    check_dead_code.py --script dos.ld [--readelf READELF] NAME.map...

Each map file is ld's map of one program linked with the script.  The
input sections it lists as kept are followed from the roots that the
script names (its ENTRY and EXTERN symbols, and the sections it KEEPs)
along the relocations of the object files they come from, read with
readelf; a kept section that no path reaches is printed with the symbols
it defines, and the exit status is 1.  That is what --gc-sections should
have dropped: a function without a caller linked in all the same.  The
objects are found where the map names them, relative to its own folder
(the folder the program was linked in).

One section holds several functions where a file is compiled without a
section per function (the nasm files, the real-mode mode choice): such a
section counts as reached when any of them is.
"""
import argparse
import fnmatch
import os
import re
import subprocess
import sys

MAP_START = "Linker script and memory map"
# " .text.name  0xADDRESS  0xSIZE  object", the name alone on its line
# when it is long, the rest on the next.
SECTION = re.compile(r"^ (\.\S+)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*))?$")
CONTINUED = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\S+)")


def kept_sections(path):
    """{(object, section name)} of the input sections that the map places
    in the program, empty ones left out."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if MAP_START not in lines:
        raise SystemExit(f"{path}: not a map of ld's")
    lines = lines[lines.index(MAP_START) + 1:]
    kept, output, pending = set(), None, None
    for line in lines:
        if OUTPUT.match(line):
            output, pending = OUTPUT.match(line).group(1), None
            continue
        if output == "/DISCARD/":
            continue
        if pending is not None:
            continued = CONTINUED.match(line)
            if continued and int(continued.group(2), 16) > 0:
                kept.add((continued.group(3).strip(), pending))
            pending = None
            continue
        found = SECTION.match(line)
        if not found:
            continue
        if found.group(2) is None:
            pending = found.group(1)
        elif int(found.group(3), 16) > 0:
            kept.add((found.group(4).strip(), found.group(1)))
    return kept


def script_roots(path):
    """The symbols and the section patterns that the script keeps."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", " ", f.read(), flags=re.DOTALL)
    symbols = set()
    for directive in re.findall(r"\b(?:ENTRY|EXTERN)\(([^)]*)\)", text):
        symbols.update(directive.split())
    patterns = set()
    for kept in re.findall(r"KEEP\((.*)\)", text):
        patterns.update(re.findall(r"\.[A-Za-z0-9_.*]+", kept))
    return symbols, patterns


class Object:
    """One object file as readelf shows it: its sections by index, its
    symbols, and for each section the symbols its relocations name."""

    def __init__(self):
        self.sections = {}    # index: name
        self.symbols = {}     # index: (name, section index or None, global?)
        self.references = {}  # section name: [symbol index]


HEADER = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S+)\s+[A-Z_]+\s")
SYMBOL = re.compile(r"^\s*(\d+):\s+[0-9a-f]+\s+\S+\s+(\S+)\s+(\S+)\s+\S+\s+(\S+)\s*(\S*)")
RELOCATIONS = re.compile(r"^Relocation section '\.rela?(\.\S+)'")
RELOCATION = re.compile(r"^[0-9a-f]+\s+([0-9a-f]+)\s+R_")


def read_objects(path, readelf):
    """{name as the map gives it: Object} for Path, one for each member of
    an archive."""
    text = subprocess.run([readelf, "-W", "-S", "-s", "-r", path], capture_output=True,
                          text=True, check=True).stdout
    objects, current, target = {}, None, None
    if not text.startswith("\nFile: "):
        current = objects.setdefault(path, Object())
    for line in text.split("\n"):
        if line.startswith("File: "):
            current, target = objects.setdefault(line[6:].strip(), Object()), None
            continue
        header, symbol = HEADER.match(line), SYMBOL.match(line)
        relocations, relocation = RELOCATIONS.match(line), RELOCATION.match(line)
        if header:
            current.sections[int(header.group(1))] = header.group(2)
        elif symbol and symbol.group(2) != "FILE":
            where = symbol.group(4)
            section = int(where) if where.isdigit() else None
            name = symbol.group(5) or current.sections.get(section, "")
            current.symbols[int(symbol.group(1))] = (name, section, symbol.group(3) in ("GLOBAL", "WEAK"))
        elif relocations:
            target = current.references.setdefault(relocations.group(1), [])
        elif relocation and target is not None:
            target.append(int(relocation.group(1), 16) >> 8)
    return objects


def load(kept, folder, readelf):
    """{object name: Object} for every object the kept sections come from."""
    objects = {}
    files = {re.sub(r"\(.*\)$", "", name) for name, _ in kept}
    for file in sorted(files):
        for name, read in read_objects(os.path.join(folder, file), readelf).items():
            objects[os.path.relpath(name, folder) if name.startswith(folder) else name] = read
    return objects


def unreached(map_path, symbols, patterns, readelf):
    """[(object, section, symbols it defines)] of the kept sections that
    nothing reaches."""
    kept = kept_sections(map_path)
    if not kept:
        raise SystemExit(f"{map_path}: no input section read from the map")
    objects = load(kept, os.path.dirname(os.path.abspath(map_path)), readelf)
    defined = {}  # a global symbol: its kept (object, section)
    for name, read in objects.items():
        for symbol, section, is_global in read.symbols.values():
            place = (name, read.sections.get(section))
            if is_global and symbol and place in kept:
                defined.setdefault(symbol, place)

    def target(name, read, index):
        symbol, section, _ = read.symbols[index]
        place = (name, read.sections.get(section)) if section is not None else None
        return place if place in kept else defined.get(symbol) if symbol else None

    work = [defined[symbol] for symbol in symbols if symbol in defined]
    work += [place for place in kept if any(fnmatch.fnmatch(place[1], p) for p in patterns)]
    if not work:
        raise SystemExit(f"{map_path}: none of the script's roots is in the program")
    reached = set()
    while work:
        place = work.pop()
        if place in reached or place[0] not in objects:
            continue
        reached.add(place)
        read = objects[place[0]]
        for index in read.references.get(place[1], []):
            found = target(place[0], read, index)
            if found is not None and found not in reached:
                work.append(found)
    found = []
    for name, section in sorted(kept - reached):
        read = objects.get(name)
        names = [] if read is None else sorted(
            {symbol for symbol, index, _ in read.symbols.values()
             if symbol and read.sections.get(index) == section and symbol != section})
        found.append((name, section, names))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("maps", nargs="+")
    options = parser.parse_args()
    symbols, patterns = script_roots(options.script)
    faults = 0
    for map_path in options.maps:
        for name, section, names in unreached(map_path, symbols, patterns, options.readelf):
            faults += 1
            print(f"{map_path}: {section} of {name} is linked in but nothing reaches it"
                  + (f" ({', '.join(names)})" if names else ""))
    print(f"dead code: {len(options.maps)} programs read, {faults} section(s) nothing reaches")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
