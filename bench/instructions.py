"""Counts the instructions a Linux program executes in user space, with
callgrind (the machine's performance counters are often not available to
a virtual machine; callgrind's count is exact and the same on every run).

Only the program itself is counted: a command it starts through system()
is a child that callgrind leaves silent.  The system calls' own work in
the kernel is not counted either: the times show that part.
"""
import os
import shutil
import subprocess
import tempfile


def available():
    return shutil.which("valgrind") is not None


def count(spawner, program, input_path, feeder):
    """The instructions of one run of Program on Input_Path, or None when
    callgrind could not count them."""
    with tempfile.TemporaryDirectory(prefix="tern-callgrind-") as folder:
        out = os.path.join(folder, "callgrind.out")
        argv = ["valgrind", "--tool=callgrind", "--child-silent-after-fork=yes",
                f"--callgrind-out-file={out}"] + program.argv
        done = subprocess.run([spawner, "0", feeder, input_path] + argv,
                              capture_output=True)
        if done.returncode != 0 or not os.path.exists(out):
            return None
        return _total(out)


def _total(path):
    with open(path) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    return None


def per_unit(spawner, program, input_path, bare_path, feeder, units):
    """Instructions per unit of work: the run on the input less the run on
    the exit line alone, divided by Units."""
    full = count(spawner, program, input_path, feeder)
    bare = count(spawner, program, bare_path, feeder)
    if full is None or bare is None or units <= 0:
        return None
    return (full - bare) / units

