#!/usr/bin/env python3
"""Runs the manual page's example sessions at a terminal and compares the
screen they leave.

    check_manual.py --program TERN tern.1

A session is a block .EX ... .EE whose first line is "$ " and a command in
bold.  The command runs under /bin/sh at a terminal of its own, with the
folder of TERN first on PATH.  A line "tern$ " with bold text after it is
that text typed at tern's prompt; the terminal echoes it, as the page
shows.  The lines after the command are what the terminal must show, up to
a last line "$", the calling shell's prompt again.  Blanks at the ends of
lines do not count (a page cannot show them).  Places of detection follow
the README's rule (check_examples.py): file.cpp:LINE stands for a place in
that file, a numbered place must be exact and is a fault outside a session.
Exit status 1 when a session shows other lines.
"""
import argparse
import os
import pty
import re
import select
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import check_examples  # noqa: E402  (the rule for places of detection)

TYPED = re.compile(r"^tern\$ \\fB(.*)\\fP$")
ESCAPES = [(r"\(aq", "'"), (r"\(dq", '"'), (r"\-", "-"), (r"\fB", ""), (r"\fP", ""),
           (r"\fI", ""), (r"\fR", ""), (r"\ ", " "), (r"\e", "\\")]
PROMPT = b"tern$ "


def plain(line):
    for escape, text in ESCAPES:
        line = line.replace(escape, text)
    return line


def sessions(path):
    """Each session as (line number, command, typed lines, shown lines)."""
    lines = check_examples.read_lines(path)
    found = []
    for number, line in enumerate(lines, 1):
        if line != ".EX" or not lines[number].startswith("$ \\fB"):
            continue
        block = lines[number:lines.index(".EE", number)]
        if block[-1] == "$":
            block.pop()
        typed = [TYPED.match(entry).group(1) for entry in block[1:] if TYPED.match(entry)]
        found.append((number + 1, plain(block[0][2:]), [plain(t) for t in typed],
                      [plain(entry) for entry in block[1:]]))
    return found


def screen(command, typed, program, deadline=10.0):
    """What the terminal shows while Command runs, each typed line written
    once tern has prompted for it; None if it is still running at the
    deadline."""
    pid, fd = pty.fork()
    if pid == 0:
        folder = os.path.dirname(os.path.abspath(program))
        os.environ["PATH"] = folder + ":" + os.environ["PATH"]
        os.environ["LC_ALL"] = "C"
        os.execv("/bin/sh", ["sh", "-c", command])
    seen, sent, end = b"", 0, time.monotonic() + deadline
    while time.monotonic() < end:
        if sent < len(typed) and seen.count(PROMPT) > sent:
            os.write(fd, typed[sent].encode() + b"\n")
            sent += 1
        ready, _, _ = select.select([fd], [], [], 0.1)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal closed: the command has ended
            chunk = b""
        if not chunk:
            os.waitpid(pid, 0)
            return seen.decode("latin-1").replace("\r\n", "\n")
        seen += chunk
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return None


def matches(shown, got):
    """Whether the terminal showed the lines, blanks at their ends aside."""
    got = "".join(line.rstrip() + "\n" for line in got.split("\n")[:-1])
    return check_examples.matches([line.rstrip() for line in shown], got)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("page")
    options = parser.parse_args()
    found = sessions(options.page)
    failed = 0
    compared = {number + offset for number, _, _, shown in found for offset in range(len(shown) + 1)}
    for number, place in check_examples.unchecked_places(check_examples.read_lines(options.page),
                                                         compared):
        failed += 1
        print(f"FAIL {options.page}:{number}: {place} is a place that no session checks")
    for number, command, typed, shown in found:
        got = screen(command, typed, options.program)
        if got is None or not matches(shown, got):
            failed += 1
            print(f"FAIL {options.page}:{number}: {command}\n  the page shows: {shown!r}\n"
                  f"  the terminal:   {got!r}")
    print(f"manual examples: {len(found)} sessions run, {failed} fault(s)")
    return 1 if failed or not found else 0


if __name__ == "__main__":
    sys.exit(main())
