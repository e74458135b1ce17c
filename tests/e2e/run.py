#!/usr/bin/env python3
"""Runs the end-to-end case table against one built program on this host.

    run.py --system linux|win32 [--arch ARCH] --program PATH [--launcher=WORD]...
           [--emulated] --cases FILE [--tool PATH]... [--feeder PATH]
           [--skip-setup WORD]... [NAME...]

Each case runs the program with its arguments and standard input in a
fresh temporary folder; standard output, standard error and the exit
status are compared byte for byte.  --arch names the processor of a Linux
build (Debian's name), or win64 for the 64-bit Windows build, for the
cases whose expectations differ between processors.  A launcher (wine, qemu-user) goes in front of the program;
--emulated says that it emulates the processor, so that the native-only
cases are skipped, with their reason.  --skip-setup leaves out the cases whose setup a build cannot
honour (a sanitizer's shadow memory does not fit under limit-as, say).
--tool copies a program into each case's folder, where the command
processor finds it.  --feeder (Windows) names a program that makes a pipe
as a Windows program does and starts the program on it (tools/
feed.cpp): each pipe case then runs a second time through it, since under
wine a host pipe is another kind of pipe.  Where a case says what standard
input must still hold after the run, that is checked for every kind of
input; through the feeder, on what the feeder's pipe still held.  A case whose setup this host cannot give (an
unprivileged user, a mount namespace) is skipped with the reason.
The DOS build has its own runner, which reads the same table.
"""
import argparse
import os
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import cases as table  # noqa: E402

TIMEOUT = 120


NOBODY = 65534


def _limit(setup):
    def apply():
        for word in setup:
            if word.startswith("limit-as="):
                size = int(word.split("=", 1)[1])
                resource.setrlimit(resource.RLIMIT_AS, (size, size))
            if word.startswith("stdout-room="):
                size = int(word.split("=", 1)[1])
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write beyond fails instead
                resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
            if word.startswith("stdout-fsize="):
                size = int(word.split("=", 1)[1])
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGXFSZ leaves no core
                resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
            if word.startswith("limit-files="):
                count = int(word.split("=", 1)[1])
                resource.setrlimit(resource.RLIMIT_NOFILE, (count, count))
        if "one-process" in setup:
            # The program is its user's only process, and the limit is one.
            resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))
            if os.geteuid() == 0:
                os.setgroups([])
                os.setgid(NOBODY)
                os.setuid(NOBODY)
    return apply


def _unavailable(word, system):
    """Why this host cannot give setup Word, or None if it can."""
    if word == "one-process" and os.geteuid() == 0:
        probe = subprocess.run(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                                "--clear-groups", "true"], capture_output=True)
        if probe.returncode != 0:
            return "cannot run as an unprivileged user (setpriv failed)"
    if word == "no-command-processor" and system == "linux":
        probe = subprocess.run(["unshare", "-r", "-m", "true"], capture_output=True)
        if probe.returncode != 0:
            return "no mount namespace to hide /bin/sh in (unshare -r -m failed)"
    return None


def _without_command_processor(system, command, args):
    """The command line that runs Command with Args where the command
    processor cannot be found."""
    if system == "linux":  # /bin/sh hidden under an empty /bin in a mount namespace
        return ["unshare", "-r", "-m", "sh", "-c",
                'mount -t tmpfs none /bin && exec "$0" "$@"'] + command + args
    # cmd (under wine: the Z: drive is the host's root) starts the program
    # with an environment whose COMSPEC names nothing.
    program = "Z:" + command[-1].replace("/", "\\")
    return command[:-1] + ["cmd", "/c", f"set COMSPEC=C:\\nothing.exe&& {program}"] + args


class _Feed:
    """Standard input of one run: the descriptor the program gets (source),
    what feeds it while the program runs, and, where the case asks what
    is left, a descriptor of the same input that the runner keeps."""

    def __init__(self, case, system, arch, data, stdin_path):
        self.kind = case.stdin_kind(system, arch)
        self.parts = [data]  # written in turn to a pipe, a second apart
        later = case.stdin_later(system, arch)
        if later is not None:
            self.parts.append(later)
        self.writer, self.thread, self.kept = None, None, None
        if self.kind == "file":
            self.source = os.open(stdin_path, os.O_RDONLY)
        elif self.kind in ("pipe", "packet-pipe"):
            if self.kind == "packet-pipe":
                self.source, self.writer = os.pipe2(os.O_DIRECT)
                self.parts = case.messages(system, arch)  # a write of each is one packet
            else:
                self.source, self.writer = os.pipe()
        elif self.kind == "socket":
            # One end of a socket pair that already holds all of the input.
            ours, theirs = socket.socketpair()
            ours.sendall(data)
            ours.close()
            self.source = os.dup(theirs.fileno())
            theirs.close()
        elif self.kind in ("datagram", "seqpacket"):
            kind = socket.SOCK_DGRAM if self.kind == "datagram" else socket.SOCK_SEQPACKET
            ours, theirs = socket.socketpair(socket.AF_UNIX, kind)
            for message in case.messages(system, arch):
                ours.send(message)
            ours.close()
            self.source = os.dup(theirs.fileno())
            theirs.close()
        else:
            raise ValueError(f"{case.where}: unknown stdin-kind {self.kind}")
        if case.stdin_left(system, arch) is not None:
            self.kept = os.dup(self.source)

    def start(self):
        """Feeds a pipe from a thread of its own: the program has read the
        first part and waits on an empty pipe before the next comes."""
        if self.writer is None:
            return

        def write():
            try:
                for number, part in enumerate(self.parts):
                    if number and self.kind == "pipe":
                        time.sleep(1.0)
                    if self.kind == "packet-pipe":
                        os.write(self.writer, part)  # one packet, at most 4096 bytes
                    else:
                        _write_all(self.writer, part)
            except BrokenPipeError:  # the program has already ended
                pass
            finally:
                os.close(self.writer)
        self.thread = threading.Thread(target=write, daemon=True)
        self.thread.start()

    def left(self):
        """What the input still holds, read through the kept descriptor: a
        pipe to its end (the feeder ends it), anything else up to where a
        read would wait."""
        got = b""
        if self.kept is not None:
            if self.kind not in ("pipe", "packet-pipe"):
                os.set_blocking(self.kept, False)
            try:
                while True:
                    chunk = os.read(self.kept, 65536)
                    if not chunk:
                        break
                    got += chunk
            except BlockingIOError:
                pass
            os.close(self.kept)
        if self.thread is not None:
            self.thread.join()
        return got


def _write_all(fd, data):
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]


def _prepare_folder(case, system, arch, folder, tools):
    """Writes the case's files, the tools and its standard input into
    Folder; answers the input's path and bytes."""
    case.make_files(system, folder, arch)
    for tool in tools:
        shutil.copy(tool, folder)
    stdin_path = os.path.join(folder, "stdin")
    data = case.stdin(system, arch)
    with open(stdin_path, "wb") as f:
        f.write(data)
    return stdin_path, data


def _argv(setup, system, command, args, feeder):
    """The command line that starts the program as the setup asks; with a
    Feeder, the program reads a pipe that the feeder made and fills."""
    if "no-command-processor" in setup:
        return _without_command_processor(system, command, args)
    if feeder:
        command = command[:-1] + [feeder, "--rest", "stdin-left", command[-1]]
    if "stdout-closed" in setup:
        # The shell gets no standard output at all: descriptor 1 is closed.
        return ["sh", "-c", 'exec "$@" >&-', "sh"] + command + args
    return command + args


def _to_a_file(setup):
    """Whether the setup makes standard output a file in the case's folder."""
    return "stdout-file" in setup or any(w.startswith(("stdout-room=", "stdout-fsize="))
                                         for w in setup)


def _standard_output(setup, folder, opened):
    """Where the program's standard output goes: a pipe, or what the setup
    names, opened here and put on Opened."""
    target = subprocess.PIPE
    if "stdout-full" in setup:
        target = os.open("/dev/full", os.O_WRONLY)
    elif "stdout-null" in setup:
        target = os.open("/dev/null", os.O_WRONLY)
    elif "stdout-broken" in setup:
        # A pipe whose reader is gone before the child starts.
        reader, target = os.pipe()
        os.close(reader)
    elif _to_a_file(setup):
        target = os.open(os.path.join(folder, "stdout"), os.O_WRONLY | os.O_CREAT, 0o644)
    if target != subprocess.PIPE:
        opened.append(target)
    return target


def run_case(case, system, arch, command, folder, tools, feeder=None):
    """Runs one case in Folder; answers its problems (none: it passed).
    With a Feeder, what the Windows pipe still held is what the feeder
    saved, not what is left of the runner's own pipe to it."""
    setup = case.setup(system, arch)
    stdin_path, data = _prepare_folder(case, system, arch, folder, tools)
    args = [a.decode("latin-1") for a in case.args(system, arch)]
    if "one-process" in setup and os.geteuid() == 0:
        for path in (folder, stdin_path):
            os.chown(path, NOBODY, NOBODY)
    opened = []  # what this case opened for the child, closed once it runs
    try:
        stdout_target = _standard_output(setup, folder, opened)
        feed = _Feed(case, system, arch, data, stdin_path)
        if "stdin-directory" in setup:
            os.close(feed.source)
            feed.source = os.open(folder, os.O_RDONLY)  # opens, but every read fails
        opened.append(feed.source)
        proc = subprocess.Popen(_argv(setup, system, command, args, feeder), stdin=feed.source,
                                stdout=stdout_target, stderr=subprocess.PIPE, cwd=folder,
                                preexec_fn=_limit(setup))
    finally:
        for fd in opened:
            os.close(fd)
    feed.start()
    timeout = case.timeout(system, arch) or TIMEOUT
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        feed.left()
        return [f"timed out after {timeout} s"]
    left = feed.left()
    if feeder and case.stdin_left(system, arch) is not None:
        with open(os.path.join(folder, "stdin-left"), "rb") as f:
            left = f.read()
    elif system == "win32" and feed.kind == "pipe":
        # A host pipe cannot be looked into under wine: tern reads it a byte
        # at a time and takes the Ctrl-Z it meets, so the table's answer is
        # the feeder's.
        left = None
    if _to_a_file(setup):
        with open(os.path.join(folder, "stdout"), "rb") as f:
            out = f.read()
    return table.check(case, system, out or b"", err, proc.returncode, arch, left)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--system", required=True, choices=table.SYSTEMS)
    parser.add_argument("--arch")  # one the table does not name has no keys of its own
    parser.add_argument("--program", required=True)
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("--emulated", action="store_true")
    parser.add_argument("--cases", required=True)
    parser.add_argument("--skip-setup", action="append", default=[])
    parser.add_argument("--tool", action="append", default=[])
    parser.add_argument("--feeder")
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
        reasons = [r for r in (_unavailable(w, system) for w in setup_words) if r]
        if reasons:
            skipped += 1
            print(f"skip {case.name}: {reasons[0]}")
            continue
        runs = [(case.name, None)]
        if options.feeder and case.stdin_kind(system, arch) == "pipe":
            runs.append((f"{case.name} (pipe of a Windows program)",
                         os.path.abspath(options.feeder)))
        for name, feeder in runs:
            with tempfile.TemporaryDirectory(prefix="tern-e2e-") as folder:
                problems = run_case(case, system, arch, command, folder, options.tool, feeder)
            if problems:
                failed += 1
                print(f"FAIL {name} ({case.where})")
                for p in problems:
                    print(f"     {p}")
            else:
                passed += 1
                print(f"ok   {name}")
    print(f"{options.arch or options.system}: {passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
