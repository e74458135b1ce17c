"""The picture: time against line length, log-log, for tern, the limit,
the literal reading and the peer shells, and beside it the cost per line
of short lines; drawn with gnuplot into a PNG.

Each point is the median of a few paired rounds (measure.paired) on one
long line from a file.  A program is not run at the next length when its
time there, were it quadratic in the length, would pass Budget seconds
(the literal reading is).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import measure
from measure import KIB, MIB, Plan
from workloads import exit_only, long_line, short_lines

NAMES = ("tern", "limit", "literal", "dash", "bash", "busybox")
BUDGET = 10.0
SCRIPT = """\
set terminal pngcairo size 1400,560 font ",10"
set output "{picture}"
set multiplot layout 1,2 title "tern against the limit, the literal reading and the peer shells ({machine})"
set logscale x 2
set logscale y
set grid
set key top left
set xrange [768:*]
set xtics ("1 KiB" 1024, "16 KiB" 16384, "256 KiB" 262144, "4 MiB" 4194304, "64 MiB" 67108864)
set xlabel "length of the one line (bytes, from a file)"
set ylabel "wall time of the run (ms)"
set title "one long line, then exit"
plot {long_plots}
set key top left
set xrange [12:1400]
set xtics (16, 64, 256, 1024)
set xlabel "length of each short line (bytes, with its line feed)"
set ylabel "cost per line (microseconds, net of start-up)"
set title "{count} short lines, then exit"
plot {short_plots}
unset multiplot
"""


def _lengths(quick):
    top = 64 * KIB if quick else 128 * MIB
    lengths, length = [], KIB
    while length <= top:
        lengths.append(length)
        length *= 4
    if not quick and lengths[-1] != top:
        lengths.append(top)
    return lengths


def _foreseen(point, length):
    """The seconds at Length of a quadratic program that took Point."""
    last_length, seconds = point
    return seconds * (length / last_length) ** 2


def _median_times(spawner, programs, path, rounds):
    results = measure.paired(spawner, programs, Plan(path, "file", rounds))
    return {name: result.median() for name, result in results.items()}


def _long_series(known, spawner, folder, quick):
    """{name: [(length, seconds)]} over the line lengths."""
    series = {n: [] for n in NAMES if n in known}
    for length in _lengths(quick):
        alive = [known[n] for n in NAMES if n in known and
                 (not series[n] or _foreseen(series[n][-1], length) <= BUDGET)]
        print(f"  plot: one line of {length} bytes ...", file=sys.stderr, flush=True)
        path = os.path.join(folder, "line")
        with open(path, "wb") as f:
            long_line(length)(f)
        rounds = 1 if quick else (5 if length <= MIB else 3)
        for name, seconds in _median_times(spawner, alive, path, rounds).items():
            series[name].append((length, seconds))
    return series


def _short_series(known, spawner, folder, quick, count):
    """{name: [(line length, microseconds per line)]}, net of start-up."""
    bare = os.path.join(folder, "bare")
    with open(bare, "wb") as f:
        exit_only(f)
    programs = [known[n] for n in NAMES if n in known]
    rounds = 1 if quick else 5
    start = _median_times(spawner, programs, bare, rounds * 4)
    series = {p.name: [] for p in programs}
    for length in (16, 64, 256, 1024):
        print(f"  plot: {count} lines of {length} bytes ...", file=sys.stderr, flush=True)
        path = os.path.join(folder, "short")
        with open(path, "wb") as f:
            short_lines(count, b"#" + b"s" * (length - 2) + b"\n")(f)
        for name, seconds in _median_times(spawner, programs, path, rounds).items():
            series[name].append((length, (seconds - start[name]) * 1e6 / count))
    return series


def _plots(series, folder, prefix, style):
    parts = []
    for name, points in series.items():
        data = os.path.join(folder, f"{prefix}-{name}.dat")
        with open(data, "w") as f:
            for x, y in points:
                f.write(f"{x} {y * 1000 if prefix == 'long' else y}\n")
        parts.append(f'"{data}" using 1:2 with {style} lw 2 title "{name}"')
    return ", ".join(parts)


def draw(known, spawner, picture, quick, machine_name=""):
    """Measures and writes Picture."""
    if not shutil.which("gnuplot"):
        raise SystemExit("gnuplot is not installed (scripts/install-deps installs it)")
    count = 1000 if quick else 100000
    with tempfile.TemporaryDirectory(prefix="tern-plot-") as folder:
        long = _long_series(known, spawner, folder, quick)
        short = _short_series(known, spawner, folder, quick, count)
        script = SCRIPT.format(picture=picture, machine=machine_name or "this machine",
                               count=f"{count:,}",
                               long_plots=_plots(long, folder, "long", "linespoints"),
                               short_plots=_plots(short, folder, "short", "linespoints"))
        subprocess.run(["gnuplot"], input=script.encode(), check=True)
    print(f"written: {picture}", file=sys.stderr)
