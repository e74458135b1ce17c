#!/usr/bin/env python3
"""Checks that every function built for the split stack that skips its
check (no_split_stack) is a leaf that fits the room the runtime keeps for
it below the stack's limit.

    check_leaf_stack.py --objdump OBJDUMP --layout LAYOUT.INC OBJECT...

A function of a small frame may use the compiler's 256 bytes past its
check; a function called from there that skips the check must fit in
STACK_LEAF_ROOM (layout.inc) beyond them: no call, and its return address,
pushes and frame (all of them added up, whatever the branches) within the
room.  A tail jump is allowed: what it jumps to has its own check or is
held to the same room.  Only objects built for the split stack (those with
a .note.GNU-split-stack section) are looked at; nasm's code has no check.
Prints each function that fails; status 1 if one does.
"""
import argparse
import re
import subprocess
import sys

CHECK = re.compile(r"\tcmp\s+%gs:0x30,%e(sp|cx)")
FRAME = re.compile(r"\tlea\s+-0x[0-9a-f]+\(%esp\),%ecx")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")


def room(layout):
    with open(layout) as f:
        lines = f.read().splitlines()
    for line in lines:
        m = re.match(r"\s*STACK_LEAF_ROOM\s+equ\s+(\S+)", line.split(";", 1)[0])
        if m:
            return int(m.group(1), 0)
    sys.exit(f"{layout}: no STACK_LEAF_ROOM")


def functions(objdump, path):
    """(name, instructions) of each function in the object's code."""
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn", "-C", path],
                         capture_output=True, text=True, check=True).stdout
    found, name, body = [], None, []
    for line in out.splitlines():
        m = FUNCTION.match(line)
        if m:
            if name is not None:
                found.append((name, body))
            name, body = m.group(1), []
        elif name is not None and re.match(r"^\s+[0-9a-f]+:\t", line):
            body.append(line.split(":", 1)[1])
    if name is not None:
        found.append((name, body))
    return found


def stack_use(body):
    """Bytes the function may take below its entry, return address included
    (every push and frame added up); None where it calls or moves the stack
    pointer in a way not added up here."""
    used = 4
    for instruction in body:
        words = instruction.split()
        if not words:
            continue
        op = words[0]
        if op.startswith("call") or op in ("enter", "int", "into"):
            return None
        if op in ("push", "pushl", "pushw", "pushf", "pushfl"):
            used += 4
        elif op in ("pusha", "pushal"):
            used += 32
        elif op in ("sub", "subl") and words[1].endswith(",%esp"):
            m = re.match(r"\$(0x[0-9a-f]+|\d+),%esp$", words[1])
            if not m:
                return None
            used += int(m.group(1), 0)
        elif op not in ("add", "addl") and instruction.split(",")[-1].strip() == "%esp":
            return None
    return used


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--objdump", required=True)
    ap.add_argument("--layout", required=True)
    ap.add_argument("objects", nargs="+")
    opts = ap.parse_args()
    limit = room(opts.layout)
    failures = checked = skipping = 0
    for path in opts.objects:
        sections = subprocess.run([opts.objdump, "-h", path], capture_output=True, text=True,
                                  check=True).stdout
        if ".note.GNU-split-stack" not in sections:
            continue
        for name, body in functions(opts.objdump, path):
            head = body[:2]
            if any(CHECK.search(i) for i in head) or (head and FRAME.search(head[0])):
                checked += 1
                continue
            skipping += 1
            used = stack_use(body)
            if used is None or used > limit:
                failures += 1
                what = "calls or moves the stack" if used is None else f"may use {used} bytes"
                print(f"{path}: {name} skips the stack check and {what}"
                      f" (room {limit})")
    if checked == 0:
        sys.exit("no function with the split stack's check found: not a split-stack build?")
    print(f"{checked} functions checked, {skipping} skip the check")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
