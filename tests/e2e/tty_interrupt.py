#!/usr/bin/env python3
"""The shell at a terminal: the prompt shows before any input, and the
interrupt key ends the process by SIGINT, with no report and no line end.

    tty_interrupt.py [--launcher=WORD]... PROGRAM

A launcher (qemu-user, say) goes in front of the program, one word each.
"""
import argparse
import os
import pty
import select
import signal
import time


def read_until(fd, wanted, seen, deadline=10.0):
    end = time.monotonic() + deadline
    while wanted not in seen:
        ready, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            raise AssertionError(f"waited for {wanted!r}, got {seen!r}")
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal closed: the child has gone
            chunk = b""
        if not chunk:
            raise AssertionError(f"terminal closed before {wanted!r}; got {seen!r}")
        seen += chunk
    return seen


def drain(fd):
    seen = b""
    while True:
        ready, _, _ = select.select([fd], [], [], 2.0)
        if not ready:
            return seen
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            return seen
        if not chunk:
            return seen
        seen += chunk


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("program")
    options = parser.parse_args()
    argv = options.launcher + [os.path.abspath(options.program)]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    seen = read_until(fd, b"tern$ ", b"")
    if seen != b"tern$ ":
        raise AssertionError(f"before any input: {seen!r}")
    os.write(fd, b"echo hi;\n")
    seen = read_until(fd, b"hi\r\ntern$ ", b"")  # the terminal echoes the line
    os.write(fd, b"\x03")
    rest = drain(fd)
    _, status = os.waitpid(pid, 0)
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != signal.SIGINT:
        raise AssertionError(f"not ended by SIGINT: wait status {status:#x}")
    if rest not in (b"", b"^C"):  # only the terminal's own echo of the key
        raise AssertionError(f"written after the interrupt: {rest!r}")
    print("tty: 1 passed, 0 failed")


if __name__ == "__main__":
    main()
