"""What the differential test lets differ between the systems: the
differences that the README lists, each one rule of one table, and
nothing else.

A run of a script on Windows or DOS is compared with a run of the Linux
program on the script as that system's reader sees it (the input rules
map the script), and what the run shows is mapped back to what the Linux
program shows (the other rules).  A rule names the README's sentence that
allows it; its target is what it maps:

  script     the script, as the Linux program reads it in place of the
             system's reader
  read       what the probe commands read and what the next reader gets,
             raw bytes of the script (the input rules, in the system's run)
  left       what the next reader gets, before the input rules
  output     standard output and standard error of the system's run
  report     standard error of both runs (the report's message)
  expected   standard error of the Linux run, as the system would write it
"""
import re

CTRL_Z = b"\x1a"
PLACE = re.compile(rb"(raised [A-Z_]+ : )[A-Za-z0-9_.+-]+:[0-9]+")


def cut_at_ctrl_z(data, script):
    return data.split(CTRL_Z, 1)[0]


def without_what_follows_the_ctrl_z(left, script):
    """The next reader gets the script from its first Ctrl-Z on, as well as
    what the Linux program leaves of the script cut there; a leftover that
    does not end so is left alone, and differs."""
    tail = script[script.index(CTRL_Z):] if CTRL_Z in script else b""
    return left[:len(left) - len(tail)] if tail and left.endswith(tail) else left


def fold_cr_lf(data, script):
    return data.replace(b"\r\n", b"\n")


def drop_cr(data, script):
    return data.replace(b"\r", b"")


def place(data, script):
    return PLACE.sub(rb"\1{place}", data)


def empty_message(data, script):
    return data.replace(b"raised END_OF_INPUT_ERROR : {place}", b"raised END_OF_INPUT_ERROR")


# The two Windows builds behave alike: every rule holds for both.
WINDOWS = ("win32", "win64")

# The README's sentence (and its section), the systems, the target, the map.
RULES = (
    ("Ctrl-Z read: ends the input (Differences between the systems)", (*WINDOWS, "dos"), "script", cut_at_ctrl_z),
    ("Ctrl-Z read: ... and stays in it (Differences between the systems)", (*WINDOWS, "dos"), "left", without_what_follows_the_ctrl_z),
    ("CR LF read: one line end (Differences between the systems)", WINDOWS, "script", fold_cr_lf),
    ("CR LF read: one line end (Differences between the systems)", WINDOWS, "read", fold_cr_lf),
    ("Standard input drops every carriage return (The DOS build)", ("dos",), "script", drop_cr),
    ("Standard input drops every carriage return (The DOS build)", ("dos",), "read", drop_cr),
    ("a line end on standard output or standard error: CR LF (Differences between the systems)", (*WINDOWS, "dos"), "output", fold_cr_lf),
    ("The report's message ... is the place in the sources ..., which move (A two-minute tour)", ("linux", *WINDOWS, "dos"), "report", place),
    ("message of the end-of-input error ...: empty (Differences between the systems)", ("dos",), "expected", empty_message),
)


def apply(target, system, data, script=b""):
    """Data with every rule of System for Target applied, in table order."""
    for _, systems, rule_target, rule in RULES:
        if rule_target == target and system in systems:
            data = rule(data, script)
    return data


PROBE_LINE = re.compile(rb"<([0-9a-f]*)>")


def probe_reads(stdout, system):
    """Standard output with the read rules applied to each line that a
    probe shows it read (in hexadecimal, probe.hpp)."""
    def mapped(match):
        read = apply("read", system, bytes.fromhex(match.group(1).decode()))
        return b"<" + read.hex().encode() + b">"
    return PROBE_LINE.sub(mapped, stdout)


def expected(reference, system):
    """What the run of the Linux program on the mapped script says that
    System's run must show: (stdout, stderr, status, left)."""
    out, err, status, left = reference
    return out, apply("expected", system, apply("report", "linux", err)), status, left


def shown(run, system, script):
    """What System's run showed, mapped to what the Linux program shows."""
    out, err, status, left = run
    out = probe_reads(apply("output", system, out), system)
    err = apply("report", system, apply("output", system, err))
    if left is not None:
        left = apply("read", system, apply("left", system, left, script))
    return out, err, status, left
