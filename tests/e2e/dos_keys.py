#!/usr/bin/env python3
"""What a person at a DOS machine does to tern, on the QEMU machines of
the DOS test kit: Ctrl-C and Ctrl-Break at the prompt, Ctrl-C during a
command and during a long read, a pipe the command processor makes, and
a critical error (the floppy that holds standard input ejected).

    dos_keys.py --machine CONFIG --program TERN.EXE --testrun TESTRUN.EXE

One start of the machine runs every step in turn; the keys are pressed
while the batch runs (the kit's run --keys), each step's keys after the
step's mark is on the screen.  TESTRUN runs each tern and measures the
machine before and after it: every resource must be the same afterwards
(on the DPMI machines the host's own pools aside, see run_dos.py).  The
critical error comes last, since the machine has no floppy afterwards; a
run of tern after it shows the machine still usable, and the batch then
powers the machine off from a copy of the kit's program on C:.
"""
import argparse
import json
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dos_machines import QEMU_CONFIGS, SKIPPED, machine  # noqa: E402
from run_dos import measured, read  # noqa: E402

# How many bytes the long line has: long enough that the read is still
# going when Ctrl-C comes, and one that needs about 3 times that at its
# peak (the machine has 32 MiB).
LONG_LINE = 6_000_000
# The input on A:: one line, so that nothing runs (and nothing needs the
# command processor, also on A:) before the read fails.
FLOPPY_LINE = 1_000_000
PIPE_INPUT = b"echo one;\r\necho two;\r\nexit\r\n"


def step(mark, lines, keys=(), check=None):
    return {"mark": mark, "lines": lines, "keys": list(keys), "check": check}


def prompt_interrupted(folder, text, status, error):
    """A step that pressed a break key at the prompt after typing a line."""
    problems = [] if status == 0 else [f"status {status}, expected 0"]
    if "tern$ echo one;^C" not in text or text.count("^C") != 1:
        problems.append(f"the screen is not one ^C after the typed line: {text.strip()!r}")
    if text.count("tern$") != 1:
        problems.append("tern read on after the break")
    return problems


def command_interrupted(folder, text, status, error):
    problems = [] if status == 0 else [f"status {status}, expected 0 (exit after the command)"]
    if text.count("tern$") < 2:
        problems.append(f"no prompt after the interrupted command: {text.strip()!r}")
    return problems


def pipe_read(folder, text, status, error):
    out = read(folder, "O4.TXT")
    expected = b"tern$ one\r\ntern$ two\r\ntern$ \r\n"
    return [] if status == 0 and out == expected else [f"status {status}, output {out!r}"]


def long_read_interrupted(folder, text, status, error):
    out = read(folder, "O5.TXT") or b""
    problems = [] if status == 0 else [f"status {status}, expected 0"]
    if b"x" * 1000 in out:
        problems.append("the line ran: the read was not interrupted")
    return problems


# The kernel fails the read, or ends it short as if the file ended there,
# by where its read was when the drive went: both are seen.
def critical_error(folder, text, status, error):
    if status == 1 and re.fullmatch(rb"\r?\nraised (DEVICE|END_OF_INPUT)_ERROR( : \S+)?\r?\n",
                                    error or b""):
        return []
    return [f"status {status}, standard error {error!r}, expected DEVICE_ERROR "
            "(or END_OF_INPUT_ERROR) and 1"]


def usable_after(folder, text, status, error):
    return [] if status == 0 else [f"status {status}, expected 0"]


STEPS = [
    step("prompt-ctrl-c", ["TESTRUN.EXE E1.TXT S1.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "echo one;"}, {"delay": 0.3, "keys": ["ctrl-c"]},
          {"delay": 1}],
         prompt_interrupted),
    step("prompt-ctrl-break", ["TESTRUN.EXE E2.TXT S2.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "echo one;"}, {"delay": 0.3, "keys": ["ctrl-pause"]},
          {"delay": 1}],
         prompt_interrupted),
    step("command-ctrl-c", ["TESTRUN.EXE E3.TXT S3.TXT TERN.EXE"],
         [{"wait": "tern$"}, {"type": "pause;\n"}, {"wait": "any key", "timeout": 20},
          {"delay": 0.3, "keys": ["ctrl-c"]}, {"wait": "tern$", "count": 2, "timeout": 20},
          {"type": "exit\n"}],
         command_interrupted),
    step("pipe", ["TYPE PIPE.TXT | TESTRUN.EXE E4.TXT S4.TXT TERN.EXE > O4.TXT"], [], pipe_read),
    step("long-read-ctrl-c", ["BREAK ON", "TESTRUN.EXE E5.TXT S5.TXT TERN.EXE < LONG.TXT > O5.TXT",
                              "BREAK OFF"],
         [{"delay": 1, "keys": ["ctrl-c"]}],
         long_read_interrupted),
    step("critical-error", ["TESTRUN.EXE E6.TXT S6.TXT TERN.EXE < A:\\FLOPPY.TXT > O6.TXT"],
         [{"delay": 0.4, "hmp": ["eject -f floppy0"]}], critical_error),
    step("usable-after", ["TESTRUN.EXE E7.TXT S7.TXT TERN.EXE exit > O7.TXT"], [], usable_after),
]


def step_screen(folder, number, mark):
    """What step Number wrote on the screen: from its mark to the next one."""
    text = (read(folder, f"D{number}.SCR") or b"").decode("latin-1")
    after = text.rfind(mark)
    if after < 0:
        return ""
    text = text[after + len(mark):]
    following = STEPS[number]["mark"] if number < len(STEPS) else "end-of-steps"
    return text[:text.find(following)] if following in text else text


def prepare(folder, program, testrun):
    shutil.copy(program, os.path.join(folder, "TERN.EXE"))
    shutil.copy(testrun, os.path.join(folder, "TESTRUN.EXE"))
    with open(os.path.join(folder, "PIPE.TXT"), "wb") as f:
        f.write(PIPE_INPUT)
    with open(os.path.join(folder, "LONG.TXT"), "wb") as f:
        f.write(b"echo " + b"x" * LONG_LINE + b";\r\n")
    with open(os.path.join(folder, "FLOPPY.TXT"), "wb") as f:
        f.write(b"x" * FLOPPY_LINE)
    lines = ["@ECHO OFF", "COPY A:\\POWEROFF.COM PWROFF.COM > NUL", "COPY FLOPPY.TXT A:\\ > NUL",
             "CLS"]
    keys = []
    for number, s in enumerate(STEPS, 1):
        lines += [f"ECHO {s['mark']}"] + s["lines"]
        keys += [{"wait": s["mark"], "timeout": 120}]
        if number > 1:
            keys.append({"dump": os.path.join(folder, f"D{number - 1}.SCR")})
        keys += s["keys"]
    lines += ["ECHO end-of-steps", "PWROFF.COM"]
    keys += [{"wait": "end-of-steps", "timeout": 120}, {"dump": os.path.join(folder, f"D{len(STEPS)}.SCR")}]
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
    with tempfile.TemporaryDirectory(prefix="tern-dos-keys-") as folder:
        keys = prepare(folder, options.program, options.testrun)
        where.run(folder, keys=json.dumps(keys))
        for number, s in enumerate(STEPS, 1):
            status_line = read(folder, f"S{number}.TXT")
            if status_line is None:
                problems = ["no status file: the run did not end"]
            else:
                status, _, resources = measured(status_line)
                problems = s["check"](folder, step_screen(folder, number, s["mark"]), status,
                                      read(folder, f"E{number}.TXT"))
                for name, (before, after) in resources.items():
                    if before != after and name not in options.host_keeps.split(","):
                        problems.append(f"{name}: {before} before the run, {after} after")
            print(f"{'FAIL' if problems else 'ok  '} {s['mark']}")
            for p in problems:
                print(f"     {p}")
            failed += bool(problems)
    print(f"{options.machine}: {len(STEPS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
