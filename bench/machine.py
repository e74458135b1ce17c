"""The machine the benchmark runs on: which CPU to pin to, and the
description that goes with the figures."""
import datetime
import os
import platform
import subprocess
import time


def _cpu_times():
    """Per CPU number: (busy, total) jiffies since boot."""
    times = {}
    with open("/proc/stat") as f:
        for line in f:
            words = line.split()
            if words[0].startswith("cpu") and words[0] != "cpu":
                values = [int(v) for v in words[1:]]
                idle = values[3] + (values[4] if len(values) > 4 else 0)
                times[int(words[0][3:])] = (sum(values) - idle, sum(values))
    return times


def idle_cpus(allowed, seconds=1.0):
    """The CPUs of Allowed, least busy first over a short look."""
    before = _cpu_times()
    time.sleep(seconds)
    after = _cpu_times()

    def busy(cpu):
        b0, t0 = before.get(cpu, (0, 0))
        b1, t1 = after.get(cpu, (0, 0))
        return (b1 - b0) / (t1 - t0) if t1 > t0 else 1.0
    # CPU 0 takes most of the interrupts on many machines: last among equals.
    return sorted(allowed, key=lambda cpu: (round(busy(cpu), 2), cpu == 0, cpu))


def pin(cpu=None):
    """Pins this process (and so every program it starts) to Cpu, or to
    the least busy CPU; answers the CPU."""
    chosen = idle_cpus(sorted(os.sched_getaffinity(0)))[0] if cpu is None else cpu
    os.sched_setaffinity(0, {chosen})
    return chosen


def model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def _git(top, *args):
    try:
        return subprocess.run(["git", "-C", top] + list(args), capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def _version(argv):
    try:
        done = subprocess.run(argv, capture_output=True, text=True, timeout=30)
        text = (done.stdout + done.stderr).strip().splitlines()
        return next((t.strip() for t in text if t.strip()), "")
    except (OSError, subprocess.SubprocessError):
        return ""


def describe(top, tern_path, cpu):
    """Lines of "name: value" that say where and on what the figures were
    taken."""
    commit = _git(top, "rev-parse", "--short=12", "HEAD")
    if _git(top, "status", "--porcelain", "--untracked-files=no"):
        commit += " (with uncommitted changes)"
    libc = os.confstr("CS_GNU_LIBC_VERSION") if hasattr(os, "confstr") else ""
    return [
        ("date", datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")),
        ("CPU", model()),
        ("cores", f"{os.cpu_count()} (every run pinned to CPU {cpu}, a pipe's feeder with it)"),
        ("kernel", f"{platform.system()} {platform.release()} {platform.machine()}"),
        ("C library", libc),
        ("tern", f"{os.path.getsize(tern_path)} bytes, commit {commit}"),
        ("wine", _version(["wine", "--version"])),
        ("DOSBox", _version(["dosbox", "-version"])),
    ]
