#!/usr/bin/env python3
"""Stress runs of the shell on Linux, each checked against a model.

    stress.py --program TERN --tally TERN_TALLY

TERN_TALLY is the program with a dosshell that, instead of running each
command, writes its length and CRC-32 to descriptor 3 (tally_dosshell.cpp).

- a million lines of random bytes, rich in NUL, CR, form feed, Ctrl-Z and
  ";", from a regular file and from a pipe: the prompts, the commands
  handed on and the end-of-input report are those of a model;
- a 1 GiB line, through a pipe, read and handed on whole;
- the same line under a 768 MiB address-space limit: the storage report.
"""
import argparse
import os
import random
import re
import resource
import subprocess
import sys
import tempfile
import zlib

LINES = 1_000_000
GIB = 1 << 30
BLOCK = b"x" * (1 << 20)
PROMPT = b"tern$ "
NL = b"\n"
END_OF_INPUT = re.compile(rb"\nraised END_OF_INPUT_ERROR : [A-Za-z0-9_.+-]+:[0-9]+\n")
STORAGE = b"\nraised STORAGE_ERROR : heap exhausted\n"


def random_lines(seed):
    """LINES lines of random bytes, a few hundred of them over 1024 long."""
    rng = random.Random(seed)
    table = bytearray(range(256))
    for first, last, char in ((0, 16, 10), (16, 24, 59), (24, 28, 0), (28, 32, 13),
                              (32, 36, 12), (36, 40, 26), (40, 44, 32)):
        table[first:last] = bytes([char]) * (last - first)
    long_lines = b"".join(rng.randbytes(rng.randrange(1000, 5000)).translate(table).replace(b"\n", b"y")
                          + b"\n" for _ in range(300))
    short = rng.randbytes(17 * LINES).translate(table)
    cut = -1
    for _ in range(LINES - 300):
        cut = short.index(b"\n", cut + 1)
    half = short.index(b"\n", len(short) // 3)
    return short[:half + 1] + long_lines + short[half + 1:cut + 1] + b"no line feed\x1a;"


def model_lines(data, regular):
    """The lines the reader must give: a form feed right after a line feed
    is dropped on a regular file; a last line needs no line feed."""
    pieces = data.split(b"\n")
    if regular:
        pieces = pieces[:1] + [p[1:] if p.startswith(b"\f") else p for p in pieces[1:]]
    return pieces if pieces[-1] else pieces[:-1]


def model_run(data, regular):
    """Standard output and the tally the tally program must write."""
    tally, prompts = [], 1
    for line in model_lines(data, regular):
        if line == b"exit":
            return PROMPT * prompts + b"\n", b"".join(tally), True
        prompts += 1
        for command in line.split(b";")[:-1]:
            if not command:
                break
            command = command.split(b"\0")[0]
            tally.append(b"%d %08x\n" % (len(command), zlib.crc32(command)))
    return PROMPT * prompts + b"\n", b"".join(tally), False


def run_tally(tally_program, stdin, data):
    """Runs the tally program on the file Stdin, or on a pipe that gets
    Data; answers its stdout, stderr, status and tally."""
    with tempfile.NamedTemporaryFile() as tally:
        proc = subprocess.run(["sh", "-c", 'exec "$0" 3>"$1"', tally_program, tally.name],
                              stdin=stdin, input=data, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=False)
        with open(tally.name, "rb") as f:
            return proc.stdout, proc.stderr, proc.returncode, f.read()


def million_lines(tally_program, kind):
    data = random_lines(seed=8)
    stdout_wanted, tally_wanted, exits = model_run(data, kind == "file")
    assert not exits
    if kind == "file":
        with tempfile.TemporaryFile() as f:
            f.write(data)
            f.seek(0)
            got = run_tally(tally_program, f, None)
    else:
        got = run_tally(tally_program, None, data)
    out, err, status, tally = got
    problems = []
    if out != stdout_wanted:
        problems.append(f"stdout: {len(out)} bytes, {len(stdout_wanted)} wanted")
    if tally != tally_wanted:
        got_lines, wanted_lines = tally.split(NL), tally_wanted.split(NL)
        first = next(i for i, (g, w) in enumerate(zip(got_lines + [b""], wanted_lines + [b""])) if g != w)
        problems.append(f"tally: {len(got_lines) - 1} commands, {len(wanted_lines) - 1} wanted; "
                        f"command {first + 1} differs first")
    if not END_OF_INPUT.fullmatch(err) or status != 1:
        problems.append(f"stderr {err[:200]!r}, status {status}")
    return problems


def feed_gib_line(proc, tail):
    """Writes 1 GiB of 'x' less one, then tail, and waits for the end; the
    reader may leave early.  Answers stdout and stderr, which are short."""
    try:
        for _ in range(GIB // len(BLOCK) - 1):
            proc.stdin.write(BLOCK)
        proc.stdin.write(BLOCK[:-1] + tail)
        proc.stdin.close()
    except BrokenPipeError:
        pass
    out, err = proc.stdout.read(), proc.stderr.read()
    proc.wait()
    return out, err


def gib_line_dispatched(tally_program):
    with tempfile.NamedTemporaryFile() as tally:
        proc = subprocess.Popen(["sh", "-c", 'exec "$0" 3>"$1"', tally_program, tally.name],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = feed_gib_line(proc, b";\nexit\n")
        with open(tally.name, "rb") as f:
            got = f.read()
    crc = 0
    for _ in range(GIB // len(BLOCK) - 1):
        crc = zlib.crc32(BLOCK, crc)
    wanted = b"%d %08x\n" % (GIB - 1, zlib.crc32(BLOCK[:-1], crc))
    problems = []
    if (out, err, proc.returncode) != (PROMPT * 2 + b"\n", b"", 0):
        problems.append(f"stdout {out!r}, stderr {err[:200]!r}, status {proc.returncode}")
    if got != wanted:
        problems.append(f"tally {got[:100]!r}, wanted {wanted!r}")
    return problems


def gib_line_under_limit(program):
    limit = 768 << 20
    proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
    out, err = feed_gib_line(proc, b";\nexit\n")
    if (out, err, proc.returncode) != (PROMPT + b"\n", STORAGE, 1):
        return [f"stdout {out!r}, stderr {err[:200]!r}, status {proc.returncode}"]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--tally", required=True)
    options = parser.parse_args()
    runs = [
        ("million-random-lines-from-a-file", lambda: million_lines(options.tally, "file")),
        ("million-random-lines-from-a-pipe", lambda: million_lines(options.tally, "pipe")),
        ("gib-line-dispatched-whole", lambda: gib_line_dispatched(options.tally)),
        ("gib-line-under-an-address-space-limit", lambda: gib_line_under_limit(options.program)),
    ]
    failed = 0
    for name, run in runs:
        problems = run()
        print(("FAIL " if problems else "ok   ") + name, flush=True)
        for p in problems:
            print(f"     {p}")
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
