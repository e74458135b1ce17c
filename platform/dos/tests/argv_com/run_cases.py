"""Runs the cases of cases.txt with ARGVCOM.COM under DOSBox, all in one
DOSBox start, and compares what each run wrote and its status."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESPONSE_FILES = {
    "LIST.RSP": b'one "two three"\r\n*.TXT\r\nfour\x1a five',
    "SELF.RSP": b"s @SELF.RSP",
    "EMPTY.RSP": b"",
    "LONG.RSP": b"b" * 3000 + b"\r\nend\r\n",
    "HUGE.RSP": b"w " * 15000,
}


def load_cases():
    """The cases as (name, tail, expected lines, status)."""
    cases = []
    with open(os.path.join(HERE, "cases.txt")) as f:
        for line in f.read().splitlines():
            if line.startswith("case "):
                _, name, tail = line.split(" ", 2)
                cases.append([name, tail, [], 0])
            elif line.startswith("status "):
                cases[-1][3] = int(line.split()[1])
            elif line and not line.startswith("#"):
                cases[-1][2].append(re.sub(r"\{(\d+)\*(.)\}", lambda m: m[2] * int(m[1]), line))
    return cases


def prepare(disk, cases):
    """The files the cases look for, and a configuration that runs them."""
    os.makedirs(os.path.join(disk, "SUB"), exist_ok=True)
    os.makedirs(os.path.join(disk, "DIR.TXT"), exist_ok=True)
    files = dict(RESPONSE_FILES)
    for name in ("ALPHA.TXT", "MID.TXT", "ZETA.TXT", "README", "SUB/TWO.C", "SUB/ONE.C"):
        files[name] = b""
    for name, data in files.items():
        with open(os.path.join(disk, name), "wb") as f:
            f.write(data)
    lines = ["[cpu]", "cycles=fixed 20000", "[autoexec]", f'mount c "{disk}"', "c:"]
    for name, tail, _, _ in cases:
        lines.append(f"ARGVCOM.COM {tail} > {name}.OUT")
        lines.append(f"IF ERRORLEVEL 1 ECHO 1 > {name}.ST")
    lines.append("exit")
    config = os.path.join(disk, "..", "dosbox.conf")
    with open(config, "w") as f:
        f.write("\n".join(lines) + "\n")
    return config


def check(disk, cases):
    """Failures, one line each."""
    failures = []
    for name, tail, expected, status in cases:
        try:
            with open(os.path.join(disk, name.upper() + ".OUT"), "rb") as f:
                got = f.read().decode("latin-1").split("\r\n")
        except OSError:
            failures.append(f"{name}: no output")
            continue
        if got[-1] == "":
            got.pop()
        if status == 0 and got != expected:
            failures.append(f"{name}: tail {tail!r}\n  expected {expected}\n  got      {got}")
        # DOSBox makes the file of a redirection even when IF does not run
        # the command, so only its contents tell.
        with open(os.path.join(disk, name.upper() + ".ST"), "rb") as f:
            got_status = 1 if f.read().strip() == b"1" else 0
        if got_status != status:
            failures.append(f"{name}: status {got_status}, expected {status}")
    return failures


def main():
    disk = os.path.abspath(sys.argv[1])
    cases = load_cases()
    config = prepare(disk, cases)
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with open(os.path.join(disk, "..", "dosbox.log"), "wb") as log:
        subprocess.run(["dosbox", "-conf", config, "-exit"], env=environment, stdout=log,
                       stderr=subprocess.STDOUT, timeout=120, check=False)
    failures = check(disk, cases)
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(cases) - len({f.split(':')[0] for f in failures})} of {len(cases)} DOSBox cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
