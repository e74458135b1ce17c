#!/usr/bin/env python3
"""Standard input from a record device, /dev/kmsg, which refuses a read too
short for its next record: the shell reads each record whole.

    record_device.py [--launcher=WORD]... PROGRAM

Each record reads as "PREFIX;TEXT": the prefix is a command that the
command processor does not find, and the text's own commands run.  The
device never ends, so the shell is stopped once both records have run;
the kernel may log records of its own meanwhile, so only the order of
the test's own output is checked.  Skipped, with the reason, where
/dev/kmsg cannot be read and written (that takes root, as a rule).
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time

DEVICE = "/dev/kmsg"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", action="append", default=[])
    parser.add_argument("program")
    options = parser.parse_args()
    try:
        reader = os.open(DEVICE, os.O_RDONLY)
        writer = os.open(DEVICE, os.O_WRONLY)
    except OSError as why:
        print(f"skip: {DEVICE} cannot be opened for reading and writing ({why.strerror})")
        return 0
    os.lseek(reader, 0, os.SEEK_END)  # past the records logged before
    token = f"record-{os.getpid()}"
    long_word = "y" * 900  # far more than one byte, less than a record may hold
    # The first record written after the seek was seen to be skipped by
    # the reader now and then: a record without a command goes first.
    for text in (token, f"echo {token};", f"echo {token}-{long_word};"):
        os.write(writer, f"<14>{text}\n".encode())  # a record ends at its line feed
    os.close(writer)
    proc = subprocess.Popen(options.launcher + [os.path.abspath(options.program)],
                            stdin=reader, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(reader)
    seen, end = b"", time.monotonic() + 20
    wanted = re.compile(rb"%s\n.*%s-%s\n.*tern\$ $" % (token.encode(), token.encode(),
                                                      long_word.encode()), re.DOTALL)
    os.set_blocking(proc.stdout.fileno(), False)
    while not wanted.search(seen) and proc.poll() is None and time.monotonic() < end:
        time.sleep(0.05)
        seen += proc.stdout.read() or b""
    proc.send_signal(signal.SIGTERM)
    rest, err = proc.communicate()
    seen += rest
    if not wanted.search(seen) or proc.returncode != -signal.SIGTERM:
        print(f"FAIL records not read whole: stdout {seen[:300]!r}, stderr {err[-300:]!r}, "
              f"status {proc.returncode}")
        return 1
    print("ok   each record of a record device is read whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
