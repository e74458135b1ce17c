#!/usr/bin/env python3
"""What a person at a DOS machine does to tern, on the QEMU machines of
the DOS test kit: Ctrl-C and Ctrl-Break at the prompt, Ctrl-C during a
command and during a long read, a pipe the command processor makes, and
a critical error (the floppy that holds standard input ejected, as tern
starts to read it, and after its first read while a command runs).

    dos_keys.py --machine CONFIG --program TERN.EXE --testrun TESTRUN.EXE

One start of the machine runs every step in turn; the keys are pressed
while the batch runs (the kit's run --keys), each step's keys after the
step's mark is on the screen.  TESTRUN runs each tern and measures the
machine before and after it: every resource must be the same afterwards
(on the DPMI machines the host's own pools aside, see run_dos.py).  The
critical errors come last; a copy of the kit's boot floppy with the same
files goes in once tern has ended, so that the command processor can be
loaded again and the next input read, and a
run of tern with a command shows the machine still usable.  The batch
powers the machine off from a copy of the kit's program on C:.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from dos_machines import QEMU_CONFIGS, SKIPPED, machine  # noqa: E402
from run_dos import measured, read  # noqa: E402

# How many bytes the long line has: long enough that the read is still
# going when Ctrl-C comes, and one that needs about 3 times that at its
# peak (the machine has 32 MiB).
LONG_LINE = 6_000_000
# The input on A:: one line, so that nothing runs (and nothing needs the
# command processor, also on A:) before the read fails.  The floppy goes
# when tern's first prompt is on the screen, before it reads: reading the
# line takes about 0.3 s on these machines.
FLOPPY_LINE = 1_000_000
PIPE_INPUT = b"echo one;\r\necho two;\r\nexit\r\n"
# The input on A: for the floppy taken out after tern's first read: while
# PAUSE waits (for the keyboard: its standard input is tern's), so that the
# read after the command meets the empty drive, with more left to read
# than DOS's buffers hold.
LATER_INPUT = b"echo first;\r\npause < CON;\r\n" + b"x" * 200_000


def step(mark, lines, keys=(), check=None, show_error=False, after=()):
    """Lines: of the batch, {n} the step's number (its E, S and O files);
    keys: done while they run; after: done once they have run."""
    return {"mark": mark, "lines": lines, "keys": list(keys), "check": check,
            "show_error": show_error, "after": list(after)}


def prompt_interrupted(text, status, error, out):
    """A step that pressed a break key at the prompt after typing a line."""
    problems = [] if status == 0 else [f"status {status}, expected 0"]
    if "tern$ echo one;^C" not in text or text.count("^C") != 1:
        problems.append(f"the screen is not one ^C after the typed line: {text.strip()!r}")
    if text.count("tern$") != 1:
        problems.append("tern read on after the break")
    return problems


def command_interrupted(text, status, error, out):
    """A step that pressed a break key in a command (PAUSE), then typed exit."""
    problems = [] if status == 0 else [f"status {status}, expected 0 (exit after the command)"]
    if text.count("tern$") < 2:
        problems.append(f"no prompt after the interrupted command: {text.strip()!r}")
    return problems


def pipe_read(text, status, error, out):
    """TYPE FILE | TERN.EXE: the command processor's temporary file as input."""
    expected = b"tern$ one\r\ntern$ two\r\ntern$ \r\n"
    return [] if status == 0 and out == expected else [f"status {status}, output {out!r}"]


def long_read_interrupted(text, status, error, out):
    """Ctrl-C with BREAK ON while tern reads the long line from a file."""
    problems = [] if status == 0 else [f"status {status}, expected 0"]
    if b"x" * 1000 in out:
        problems.append("the line ran: the read was not interrupted")
    return problems


def critical_error(text, status, error, out):
    """The floppy that holds standard input taken out while tern reads it."""
    if status == 1 and re.fullmatch(rb"\r?\nraised DEVICE_ERROR( : \S+)?\r?\n", error or b""):
        return []
    return [f"status {status}, standard error {error!r}, expected DEVICE_ERROR and 1"]


def floppy_taken_later(text, status, error, out):
    """The floppy that holds standard input taken out after tern's first
    read from it, while a command runs: the next read fails."""
    problems = [] if "first" in text else [f"the first command did not run: {text!r}"]
    return problems + critical_error(text, status, error, out)


def usable_after(text, status, error, out):
    """A run with a command after the critical error."""
    return [] if status == 0 and out == b"again\r\n" else [f"status {status}, output {out!r}"]


STEPS = [
    step("prompt-ctrl-c", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "echo one;"}, {"delay": 0.3, "keys": ["ctrl-c"]},
          {"delay": 1}],
         prompt_interrupted),
    step("prompt-ctrl-break", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "echo one;"}, {"delay": 0.3, "keys": ["ctrl-pause"]},
          {"delay": 1}],
         prompt_interrupted),
    step("command-ctrl-c", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "pause;\n"}, {"wait": "any key", "timeout": 20},
          {"delay": 0.3, "keys": ["ctrl-c"]}, {"wait": "tern$", "count": 2, "timeout": 20},
          {"type": "exit\n"}],
         command_interrupted),
    step("command-ctrl-break", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "pause;\n"}, {"wait": "any key", "timeout": 20},
          {"delay": 0.3, "keys": ["ctrl-pause"]}, {"wait": "tern$", "count": 2, "timeout": 20},
          {"type": "exit\n"}],
         command_interrupted),
    step("pipe", ["TYPE PIPE.TXT | TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE > O{n}.TXT"], [],
         pipe_read),
    step("long-read-ctrl-c",
         ["BREAK ON", "TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE < LONG.TXT > O{n}.TXT", "BREAK OFF"],
         [{"delay": 0.5, "keys": ["ctrl-c"]}],
         long_read_interrupted),
    step("floppy-taken-later", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE < A:\\LATER.TXT"],
         [{"wait": "any key", "timeout": 30}, {"hmp": ["eject -f floppy0"]}, {"delay": 0.5},
          {"keys": ["ret"]}], floppy_taken_later, show_error=True,
         after=[{"hmp": ["change floppy0 {floppy} raw read-only"]}]),
    step("critical-error", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE < A:\\FLOPPY.TXT"],
         [{"wait": "tern$"}, {"hmp": ["eject -f floppy0"]}], critical_error, show_error=True,
         after=[{"hmp": ["change floppy0 {floppy} raw read-only"]}]),
    step("usable-after", ["TESTRUN.EXE E{n}.TXT S{n}.TXT TERN.EXE \"echo again;\" > O{n}.TXT"], [],
         usable_after),
]


def step_screen(folder, number, mark):
    """What step Number wrote on the screen: from its mark to its end."""
    text = (read(folder, f"D{number}.SCR") or b"").decode("latin-1")
    start, end = text.find(mark + "\r\n"), text.rfind(f"end of {mark}")
    return text[start + len(mark) + 2:end] if 0 <= start < end else ""


# Each step clears the screen, shows its mark, runs, then shows its end
# and waits for a key, which comes once its screen is saved.
def prepare(folder, program, testrun, floppy):
    shutil.copy(program, os.path.join(folder, "TERN.EXE"))
    shutil.copy(testrun, os.path.join(folder, "TESTRUN.EXE"))
    with open(os.path.join(folder, "PIPE.TXT"), "wb") as f:
        f.write(PIPE_INPUT)
    with open(os.path.join(folder, "LONG.TXT"), "wb") as f:
        f.write(b"echo " + b"x" * LONG_LINE + b";\r\n")
    with open(os.path.join(folder, "FLOPPY.TXT"), "wb") as f:
        f.write(b"x" * FLOPPY_LINE)
    with open(os.path.join(folder, "LATER.TXT"), "wb") as f:
        f.write(LATER_INPUT)
    lines = ["@ECHO OFF", "COPY A:\\POWEROFF.COM PWROFF.COM > NUL", "COPY FLOPPY.TXT A:\\ > NUL",
             "COPY LATER.TXT A:\\ > NUL"]
    keys = []
    for number, s in enumerate(STEPS, 1):
        lines += ["CLS", f"ECHO {s['mark']}"] + [line.format(n=number) for line in s["lines"]]
        lines += [f"ECHO end of {s['mark']}", "PAUSE > NUL"]
        keys += [{"wait": s["mark"], "timeout": 120}] + s["keys"]
        keys += [{"wait": f"end of {s['mark']}", "timeout": 120},
                 {"dump": os.path.join(folder, f"D{number}.SCR")}]
        keys += [dict(k, hmp=[h.format(floppy=floppy) for h in k["hmp"]]) for k in s["after"]]
        keys.append({"keys": ["ret"]})
    lines.append("PWROFF.COM")
    with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    return keys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", required=True, choices=QEMU_CONFIGS)
    parser.add_argument("--program", required=True)
    parser.add_argument("--testrun", required=True)
    parser.add_argument("--host-keeps", default="")
    options = parser.parse_args()
    where = machine(options.machine)
    if where is None:
        return SKIPPED
    where.memory = 32
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tern-dos-keys-") as folder, \
            tempfile.TemporaryDirectory(prefix="tern-dos-floppy-") as spare:
        floppy = os.path.join(spare, "A.IMG")
        shutil.copy(os.path.join(where.kit, "FDBOOT.IMG"), floppy)
        os.chmod(floppy, 0o644)
        keys = prepare(folder, options.program, options.testrun, floppy)
        # The floppy that goes in holds what the batch writes on the first.
        for name in ("FLOPPY.TXT", "LATER.TXT"):
            subprocess.run(["mcopy", "-i", floppy, os.path.join(folder, name), "::/" + name],
                           check=True)
        where.run(folder, keys=json.dumps(keys))
        for number, s in enumerate(STEPS, 1):
            status_line = read(folder, f"S{number}.TXT")
            if status_line is None:
                problems = ["no status file: the run did not end"]
            else:
                status, _, resources = measured(status_line)
                problems = s["check"](step_screen(folder, number, s["mark"]), status,
                                      read(folder, f"E{number}.TXT"),
                                      read(folder, f"O{number}.TXT") or b"")
                for name, (before, after) in resources.items():
                    if before != after and name not in options.host_keeps.split(","):
                        problems.append(f"{name}: {before} before the run, {after} after")
            shown = (read(folder, f"E{number}.TXT") or b"").decode("latin-1").strip()
            print(f"{'FAIL' if problems else 'ok  '} {s['mark']}"
                  + (f" ({shown})" if s["show_error"] and status_line else ""))
            for p in problems:
                print(f"     {p}")
            failed += bool(problems)
    print(f"{options.machine}: {len(STEPS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
