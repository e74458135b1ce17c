#!/usr/bin/env python3
"""Runs the end-to-end case table against one built program on this host.

    run.py --system linux|win32 [--arch ARCH] --program PATH [--launcher=WORD]...
           [--emulated] --cases FILE [--skip-setup WORD]... [NAME...]

Each case runs the program with its arguments and standard input in a
fresh temporary folder; standard output, standard error and the exit
status are compared byte for byte.  --arch names the processor of a Linux
build (Debian's name), for the cases whose expectations differ between
processors.  A launcher (wine, qemu-user) goes in front of the program;
--emulated says that it emulates the processor, so that the native-only
cases are skipped, with their reason.  --skip-setup leaves out the cases whose setup a build cannot
honour (a sanitizer's shadow memory does not fit under limit-as, say).
The DOS build has its own runner, which reads the same table.
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases as table  # noqa: E402

TIMEOUT = 120


def _limit(setup):
    def apply():
        for word in setup:
            if word.startswith("limit-as="):
                size = int(word.split("=", 1)[1])
                resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return apply


def run_case(case, system, arch, command, folder):
    setup = case.setup(system, arch)
    case.make_files(system, folder, arch)
    stdin_path = os.path.join(folder, "stdin")
    data = case.stdin(system, arch)
    with open(stdin_path, "wb") as f:
        f.write(data)
    argv = command + [a.decode("latin-1") for a in case.args(system, arch)]
    opened = []  # what this case opened for the child, closed after it
    stdout_target = subprocess.PIPE
    if "stdout-closed" in setup:
        # The shell gets no standard output at all: descriptor 1 is closed.
        argv = ["sh", "-c", 'exec "$@" >&-', "sh"] + argv
    if "stdout-full" in setup:
        stdout_target = os.open("/dev/full", os.O_WRONLY)
        opened.append(stdout_target)
    if "stdout-broken" in setup:
        # A pipe whose reader is gone before the child starts.
        reader, stdout_target = os.pipe()
        os.close(reader)
        opened.append(stdout_target)
    stdin_kind = case.stdin_kind(system, arch)
    stdin_source = subprocess.PIPE
    if "stdin-directory" in setup:
        stdin_source = os.open(folder, os.O_RDONLY)  # opens, but every read fails
        opened.append(stdin_source)
    elif stdin_kind == "file":
        stdin_source = os.open(stdin_path, os.O_RDONLY)
        opened.append(stdin_source)
    try:
        proc = subprocess.Popen(argv, stdin=stdin_source, stdout=stdout_target,
                                stderr=subprocess.PIPE, cwd=folder, preexec_fn=_limit(setup))
    finally:
        for fd in opened:
            os.close(fd)
    try:
        out, err = proc.communicate(data if stdin_kind == "pipe" else None, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        return [f"timed out after {TIMEOUT} s"]
    return table.check(case, system, out or b"", err, proc.returncode, arch)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--system", required=True, choices=table.SYSTEMS)
    parser.add_argument("--arch")  # one the table does not name has no keys of its own
    parser.add_argument("--program", required=True)
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("--emulated", action="store_true")
    parser.add_argument("--cases", required=True)
    parser.add_argument("--skip-setup", action="append", default=[])
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    command = options.launcher + [os.path.abspath(options.program)]
    passed = failed = skipped = 0
    cases = table.load(options.cases)
    unknown = set(options.names) - {case.name for case in cases}
    if unknown:
        parser.error(f"no such case: {', '.join(sorted(unknown))}")
    for case in cases:
        if options.names and case.name not in options.names:
            continue
        system, arch = options.system, options.arch
        setup_words = [w.split("=", 1)[0] for w in case.setup(system, arch)]
        if not case.applies_to(system, arch) or set(setup_words) & set(options.skip_setup):
            skipped += 1
            continue
        why = case.native_only(system, arch)
        if options.emulated and why:
            skipped += 1
            print(f"skip {case.name} (native only: {why})")
            continue
        with tempfile.TemporaryDirectory(prefix="tern-e2e-") as folder:
            problems = run_case(case, system, arch, command, folder)
        if problems:
            failed += 1
            print(f"FAIL {case.name} ({case.where})")
            for p in problems:
                print(f"     {p}")
        else:
            passed += 1
            print(f"ok   {case.name}")
    print(f"{options.arch or options.system}: {passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
