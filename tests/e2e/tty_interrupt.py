#!/usr/bin/env python3
"""The shell at a terminal: the prompt shows before any input; the interrupt
and quit keys end the process by their signal, with no report and no line
end, at the prompt and while a command runs, in both modes; a command
that leaves the terminal non-blocking does not end the shell, nor does an
end of file typed in the middle of a line; at a terminal left non-canonical
the shell takes no more of a paste than its own line.

    tty_interrupt.py [--launcher=WORD]... PROGRAM

A launcher (qemu-user, say) goes in front of the program, one word each.
The keys go to the terminal, whose driver signals its foreground process
group: the shell and the command it runs.
"""
import argparse
import os
import pty
import re
import resource
import select
import signal
import sys
import time

# A command that shows it has begun, then waits to be interrupted.
WAITING = b"echo started && sleep 20;"
AFTER = b"echo not-run;"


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


def wait(pid, deadline=10.0):
    """The wait status of Pid; kills it if it has not ended by the deadline."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            return status
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    raise AssertionError(f"still running after {deadline} s")


# What qemu-user itself writes when its guest dies of a signal that dumps
# core; it is the emulator's line, not the program's, and only a launched
# run drops it.
EMULATOR_NOTE = re.compile(rb"qemu: uncaught target signal [0-9]+ \([^)]*\) - core dumped\r\n")
emulated = False


def start(argv):
    pid, fd = pty.fork()
    if pid == 0:
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT leaves no core
        os.execvp(argv[0], argv)
    return pid, fd


def ended_by(pid, fd, key, number, name):
    """Sends Key and checks that the program ends by signal Number, with
    nothing written after the key but the terminal's echo of it."""
    os.write(fd, key)
    rest = drain(fd)
    if emulated:
        rest = EMULATOR_NOTE.sub(b"", rest)
    try:
        status = wait(pid)
    finally:
        os.close(fd)
    if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != number:
        raise AssertionError(f"{name}: not ended by signal {number}: wait status {status:#x}")
    echo = b"^C" if key == b"\x03" else b"^\\"
    if rest not in (b"", echo):
        raise AssertionError(f"{name}: written after the key: {rest!r}")


def at_the_prompt(command):
    pid, fd = start(command)
    seen = read_until(fd, b"tern$ ", b"")
    if seen != b"tern$ ":
        raise AssertionError(f"before any input: {seen!r}")
    os.write(fd, b"echo hi;\n")
    read_until(fd, b"hi\r\ntern$ ", b"")  # the terminal echoes the line
    ended_by(pid, fd, b"\x03", signal.SIGINT, "interrupt at the prompt")


def wait_for_sleep(session, deadline=10.0):
    """Waits until the command's sleep runs in Session: a key pressed while
    the command processor is still starting it may meet a shell that
    defers the signal and then waits on."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)
            except (OSError, ValueError):
                continue
            if len(fields) == 2 and fields[0].endswith("(sleep") and \
                    int(fields[1].split()[3]) == session:
                return
        time.sleep(0.02)
    raise AssertionError("the command's sleep never started")


def during_a_command(command, argument_mode, key, number, name):
    if argument_mode:
        pid, fd = start(command + [WAITING.decode(), AFTER.decode()])
    else:
        pid, fd = start(command)
        read_until(fd, b"tern$ ", b"")
        os.write(fd, WAITING + AFTER + b"\n")
    read_until(fd, b"started\r\n", b"")
    wait_for_sleep(pid)
    ended_by(pid, fd, key, number, name)


# The command sets O_NONBLOCK on the terminal, which it shares with the
# shell; the shell's next read must wait for the next line all the same.
NON_BLOCKING = (b"python3 -c 'exec(\"import fcntl as f, os\\n"
                b"f.fcntl(0, f.F_SETFL, f.fcntl(0, f.F_GETFL) | os.O_NONBLOCK)\")';"
                b"echo set;\n")


def ended_after(pid, fd, rest):
    """Types Rest, and answers what the terminal showed after it and the
    wait status of the program, which Rest ends."""
    os.write(fd, rest)
    seen = drain(fd)
    try:
        return seen, wait(pid)
    finally:
        os.close(fd)


def left_non_blocking(command):
    pid, fd = start(command)
    read_until(fd, b"tern$ ", b"")
    os.write(fd, NON_BLOCKING)
    read_until(fd, b"set\r\ntern$ ", b"")
    time.sleep(0.5)  # the shell is waiting for a line now, or has failed
    seen, status = ended_after(pid, fd, b"echo after;\nexit\n")
    if b"after\r\ntern$ " not in seen or status != 0:
        raise AssertionError(f"non-blocking terminal: got {seen!r}, wait status {status:#x}")


def end_of_file_mid_line(command):
    """Ctrl-D twice in the middle of a line: the first ends the line, the
    second is an end of file that ends only that line; after its command
    the shell reads the terminal again."""
    pid, fd = start(command)
    read_until(fd, b"tern$ ", b"")
    os.write(fd, b"echo a;\x04\x04")
    read_until(fd, b"a\r\ntern$ ", b"")
    seen, status = ended_after(pid, fd, b"exit\n")
    if status != 0:
        raise AssertionError(f"end of file mid-line: got {seen!r}, wait status {status:#x}")


def end_of_file_in_a_line_without_command(command):
    """The same in a line that holds no command: the end of file ends the
    line "abc", and the next prompt reads the terminal again."""
    pid, fd = start(command)
    read_until(fd, b"tern$ ", b"")
    os.write(fd, b"abc\x04\x04")
    read_until(fd, b"abctern$ ", b"")
    seen, status = ended_after(pid, fd, b"echo a;\nexit\n")
    if b"a\r\ntern$ " not in seen or status != 0:
        raise AssertionError(f"end of file without command: got {seen!r}, wait status {status:#x}")


def non_canonical_paste(command):
    """A command leaves the terminal non-canonical, where one read returns
    all that was pasted: the shell takes only its own line of the paste,
    and the next command reads the line after it."""
    pid, fd = start(command)
    read_until(fd, b"tern$ ", b"")
    os.write(fd, b"stty -icanon min 1;\n")
    read_until(fd, b"tern$ ", read_until(fd, b"\n", b""))
    os.write(fd, b'read x && echo "[$x]";\npasted\necho tern;\n')
    seen, status = ended_after(pid, fd, b"exit\n")
    if b"[pasted]\r\n" not in seen or b"tern\r\ntern$ " not in seen or status != 0:
        raise AssertionError(f"non-canonical paste: got {seen!r}, wait status {status:#x}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("program")
    options = parser.parse_args()
    command = options.launcher + [os.path.abspath(options.program)]
    global emulated
    emulated = bool(options.launcher)
    checks = [
        ("interrupt at the prompt", lambda: at_the_prompt(command)),
        ("interrupt during a command, interactive",
         lambda: during_a_command(command, False, b"\x03", signal.SIGINT, "interactive SIGINT")),
        ("interrupt during a command, argument mode",
         lambda: during_a_command(command, True, b"\x03", signal.SIGINT, "argument SIGINT")),
        ("quit during a command, interactive",
         lambda: during_a_command(command, False, b"\x1c", signal.SIGQUIT, "interactive SIGQUIT")),
        ("quit during a command, argument mode",
         lambda: during_a_command(command, True, b"\x1c", signal.SIGQUIT, "argument SIGQUIT")),
        ("a command leaves the terminal non-blocking", lambda: left_non_blocking(command)),
        ("an end of file in the middle of a line", lambda: end_of_file_mid_line(command)),
        ("an end of file in a line without a command",
         lambda: end_of_file_in_a_line_without_command(command)),
        ("a paste at a non-canonical terminal", lambda: non_canonical_paste(command)),
    ]
    failed = 0
    for name, check in checks:
        try:
            check()
            print(f"ok   {name}")
        except AssertionError as problem:
            failed += 1
            print(f"FAIL {name}: {problem}")
    print(f"tty: {len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
