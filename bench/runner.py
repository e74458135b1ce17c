#!/usr/bin/env python3
"""Holds tern against the design limit, the literal reading and the peer
shells, and prints a table of medians and ratios.

    runner.py --build FOLDER [--quick] [--only TEXT]

FOLDER is a build of tern with the reference programs (bench/run makes
it).  --quick runs tiny inputs once or twice and first checks that the
reference programs write what tern writes; --only keeps the workloads whose
name holds TEXT.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import measure  # noqa: E402
from measure import MIB, Program  # noqa: E402
from workloads import PEERS, all_workloads  # noqa: E402

STACK_PER_BYTE = 2  # the literal reading's frames hold a 1 KiB buffer and more


def programs(build):
    """Every program by name; a peer that is not installed is left out."""
    found = {
        "tern": Program("tern", [os.path.join(build, "tern")]),
        "limit": Program("limit", [os.path.join(build, "bench", "bench_limit")]),
        "literal": Program("literal", [os.path.join(build, "bench", "bench_literal")],
                           STACK_PER_BYTE),
    }
    for name, argv in (("dash", ["dash"]), ("bash", ["bash"]), ("busybox", ["busybox", "sh"])):
        if shutil.which(argv[0]):
            found[name] = Program(name, argv)
    return found


def _ms(seconds):
    if seconds is None:
        return "-"
    ms = seconds * 1000
    return f"{ms:.3g}" if ms < 1000 else f"{ms:.0f}"


def _ratio(a, b):
    return a / b if a is not None and b else None


def measure_all(workloads, known, spawner, folder):
    """Runs each workload on its own input file, which is removed after."""
    measured = []
    for load in workloads:
        path = os.path.join(folder, "input")
        with open(path, "wb") as f:
            load.write(f)
        chosen = [known[n] for n in load.programs if n in known]
        print(f"  {load.name} ...", file=sys.stderr, flush=True)
        results = measure.interleaved(spawner, chosen, path, load.rounds, load.caps)
        os.remove(path)
        measured.append((load, results))
    return measured


def _time_row(load, results):
    get = lambda name: results[name].median() if name in results and results[name].runs else None
    tern, limit = get("tern"), get("limit")
    ratio = _ratio(tern, limit)
    met = "met" if ratio is not None and ratio <= load.goal else "MISSED"
    cells = [load.name, _ms(tern), _ms(limit), f"{ratio:.2f}", f"<= {load.goal}", met]
    cells += [_ms(get(n)) for n in ("literal",) + PEERS]
    return cells, ratio


def _print_table(header, rows):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(c).rjust(w) if i else str(c).ljust(w)
                        for i, (c, w) in enumerate(zip(row, widths))).rstrip())


def report_times(measured):
    """The table of medians; answers the summary's pieces."""
    header = ["workload", "tern ms", "limit ms", "tern/limit", "goal", "", "literal ms"]
    header += [f"{p} ms" for p in PEERS]
    rows, summary = [], []
    for load, results in measured:
        cells, ratio = _time_row(load, results)
        rows.append(cells)
        summary.append(f"{load.name} {ratio:.2f}" + ("" if ratio <= load.goal else " (missed)"))
    _print_table(header, rows)
    for load, results in measured:
        rounds = {n: len(r.runs) for n, r in results.items()}
        note = f"; {load.note}" if load.note else ""
        print(f"  {load.name}: runs {rounds}{note}")
    return summary


def report_memory(measured):
    """Peak resident memory where a line is long, against 2 x line + 4 MiB."""
    header = ["workload", "bound MiB", "tern MiB", "", "limit MiB", "literal MiB"]
    header += [f"{p} MiB" for p in PEERS]
    rows, summary = [], []
    for load, results in measured:
        if not load.line:
            continue
        peak = lambda n: (results[n].peak_kib() / 1024 if n in results and results[n].runs
                          else None)
        bound = (2 * load.line + 4 * MIB) / MIB
        met = "met" if peak("tern") <= bound else "MISSED"
        rows.append([load.name, f"{bound:.1f}", f"{peak('tern'):.1f}", met] +
                    [f"{peak(n):.1f}" if peak(n) is not None else "-"
                     for n in ("limit", "literal") + PEERS])
        summary.append(f"peak {load.name} {peak('tern'):.1f}/{bound:.1f} MiB"
                       + ("" if met == "met" else " (missed)"))
    _print_table(header, rows)
    return summary


def literal_gain(measured):
    """How many times faster than the literal reading tern reads the 16 MiB
    line (goal: 100 or more); None where it was not measured."""
    for load, results in measured:
        if "16" in load.name and "literal" in results and results["literal"].runs:
            return _ratio(results["literal"].median(), results["tern"].median())
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    known = programs(options.build)
    if options.quick:
        check.same_output_as_tern(known)
    sys.stdout.flush()
    loads = [w for w in all_workloads(options.quick) if options.only in w.name]
    with tempfile.TemporaryDirectory(prefix="tern-bench-") as folder:
        spawner = os.path.join(options.build, "bench", "bench_spawn")
        measured = measure_all(loads, known, spawner, folder)
    print(f"\ntimes: median wall time of each program; tern/limit is the goal's ratio")
    summary = report_times(measured)
    print("\npeak resident memory (ru_maxrss of the child)")
    summary += report_memory(measured)
    gain = literal_gain(measured)
    if gain is not None:
        summary.append(f"literal/tern at 16 MiB {gain:.0f}x" + ("" if gain >= 100 else " (missed)"))
    size = os.path.getsize(known["tern"].argv[0])
    print(f"\ntern binary: {size} bytes ({known['tern'].argv[0]})")
    summary.append(f"tern size {size} B")
    print("summary: " + "; ".join(summary))


if __name__ == "__main__":
    main()
