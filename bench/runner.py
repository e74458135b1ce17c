#!/usr/bin/env python3
"""Holds tern against the design limit of each system, the literal reading
and the peer shells, and prints (and keeps) a table of per-round ratios.

    runner.py --top DIR --linux BUILD [--win32 BUILD] [--win64 BUILD] [--dos BUILD]
              [--quick] [--only TEXT] [--cpu N] [--results FILE]
              [--plot [--picture PNG]]

Each BUILD is a build folder of tern for that system with the benchmark's
programs (bench/run makes them).  --quick runs tiny inputs once or twice;
--only keeps the workloads whose name holds TEXT; --cpu pins to that CPU
instead of the least busy one; --results writes the table and the
machine's description to FILE; --plot draws time against line length
instead (plot.py).  Before any timing, the reference programs of each
system must write what tern writes.
"""
import argparse
import copy
import glob
import os
import shutil
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import dos  # noqa: E402
import instructions  # noqa: E402
import longest  # noqa: E402
import machine  # noqa: E402
import measure  # noqa: E402
import report  # noqa: E402
import wine  # noqa: E402
from measure import MIB, Own_Input, Plan, Program  # noqa: E402
from workloads import (BATCH, PEERS, batch_file, dos_workloads, exit_only,  # noqa: E402
                       linux_workloads, windows_workloads)

STACK_PER_BYTE = 2  # the literal reading's frames hold a 1 KiB buffer and more


def linux_programs(build):
    """Every Linux program by name; a peer that is not installed is left out."""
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


def _write_input(folder, name, write):
    """Writes an input file with the function Write; answers its path."""
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        write(f)
    return path


def _feeder(load):
    """The feeder runs on the pinned CPU too (see spawn.c)."""
    return "file" if load.feeder == "file" else load.feeder + ":-1"


def run_linux(loads, known, spawner, folder, count_instructions):
    """Times each Linux workload, then counts instructions per unit."""
    bare = _write_input(folder, "bare", exit_only)
    measured = []
    for load in loads:
        print(f"  {load.name} ...", file=sys.stderr, flush=True)
        path = _write_input(folder, "input", load.write)
        chosen = [known[n] for n in load.programs if n in known]
        plan = Plan(path, _feeder(load), load.rounds, load.caps)
        results = measure.paired(spawner, chosen, plan)
        costs = {}
        unit, units = load.per_unit()
        if count_instructions and unit:
            for name in ("tern", "limit") + (("literal",) if unit != "byte" else ()):
                if name in results:
                    costs[name] = instructions.per_unit(spawner, known[name], path, bare,
                                                        plan.feeder, units)
        elif count_instructions:
            costs = {n: instructions.count(spawner, known[n], path, plan.feeder)
                     for n in ("tern", "limit")}
        os.remove(path)
        measured.append(report.Row(load, results, costs, "instr/" + (unit or "run")))
    return measured


def _inputs_of(loads, folder, prefix):
    """Writes each workload's input; answers [(load, path)]."""
    return [(load, _write_input(folder, f"{prefix}{n}", load.write)) for n, load in enumerate(loads)]


def _extra_over_file(results, names):
    """The Results of tern and the limit as what the pipe adds to each
    one's run from the file, and a note of each pipe / file ratio."""
    ratios = []
    extras = {}
    for name in names:
        piped, plain = results[f"{name} pipe"], results[name]
        extras[name] = measure.extra(piped, plain, net=True)
        spread = measure.ratio_spread(piped, plain, net=True)
        ratios.append(f"{name} through the pipe {spread[1]:.2f} x its file run" if spread
                      else f"{name} through the pipe: no ratio")
    return extras, "; ".join(ratios)


def _batch_program(load, path, bare, folder, prefix):
    """The command processor on Load's batch file under wine, and on one
    that only turns echoing off for the run on the exit line."""
    own = {path: _write_input(folder, f"{prefix}.cmd", load.batch),
           bare: _write_input(folder, f"{prefix}bare.cmd", batch_file([]))}
    return Own_Input(BATCH, lambda p: ["wine", "cmd.exe", "/c", "Z:" + p.replace("/", "\\")],
                     own)


def run_windows(loads, build, spawner, folder, system):
    """Times each workload of a Windows build (System: win32 or win64) under
    wine.  A pipe row runs tern and the limit through the feeder's pipe and
    from the file, all four given the file: the feeder copies it into the
    pipe."""
    exe = os.path.join(build, "tern.exe")
    limit = os.path.join(build, "bench", "bench_limit_win32.exe")
    feeder = os.path.join(build, "bench", "bench_feed_win32.exe")
    # The commands' program, found in the current folder by cmd.exe.
    shutil.copy(os.path.join(build, "bench", "bench_true_win32.exe"),
                os.path.join(folder, "TRUE.EXE"))
    here = os.getcwd()
    os.chdir(folder)
    try:
        return _run_windows(loads, build, spawner, folder, system, exe, limit, feeder)
    finally:
        os.chdir(here)


def _run_windows(loads, build, spawner, folder, system, exe, limit, feeder):
    with wine.Session(os.path.join(build, "wineprefix"), system):
        known = wine.programs(exe, limit)
        piped = {n: wine.through_a_pipe(feeder, known[n], f"{n} pipe") for n in known}
        inputs = _inputs_of(loads, folder, system)
        small = check.small_inputs(folder, f"{system}small", commands=True)
        named = [(l.name, p) for l, p in inputs] + small
        count = wine.check(known["tern"], known["limit"], named)
        print(f"check: the Windows limit wrote what tern wrote on {count} inputs",
              file=sys.stderr)
        # Not the small shapes: from a pipe a form feed is no page mark.
        pipes = [(l.name, p) for l, p in inputs if l.extra_over_file]
        if pipes:
            for name, what in (("tern", "tern"), ("limit", "the Windows limit")):
                count = wine.check(known["tern"], piped[name], pipes,
                                   f"{what} through a Windows pipe")
            print(f"check: tern and the limit wrote the same through a Windows pipe on "
                  f"{count} inputs", file=sys.stderr)
        bare = _write_input(folder, f"{system}bare", exit_only)
        measured = []
        for load, path in inputs:
            print(f"  {load.name} ...", file=sys.stderr, flush=True)
            plan = Plan(path, "file", load.rounds, bare_path=bare)
            if load.extra_over_file:
                four = [piped["tern"], known["tern"], piped["limit"], known["limit"]]
                results, note = _extra_over_file(measure.paired(spawner, four, plan, together=4),
                                                 ("tern", "limit"))
                load = copy.copy(load)
                load.note = note
            else:
                chosen = [known[n] for n in load.programs if n in known]
                if load.batch:
                    chosen.append(_batch_program(load, path, bare, folder, f"{system}batch"))
                results = measure.paired(spawner, chosen, plan)
            measured.append(report.Row(load, results, {}, "", wall_net=True))
            os.remove(path)
    return measured


def _dos_file(build, name):
    found = glob.glob(os.path.join(build, "**", name), recursive=True)
    if not found:
        raise SystemExit(f"{name} is not in {build}")
    return found[0]


DOS_FILES = ("TERN.EXE", "TESTRUN.EXE", "LIMIT.COM", "CLOCK.COM", "TRUE.COM", "DISKTIME.COM")
LONGEST_NAME = "dos, the longest line"


def _under_dosbox(load):
    """Load with its goal under DOSBox."""
    if load.dosbox_goal is None:
        return load
    named = copy.copy(load)
    named.goal = load.dosbox_goal
    return named


def run_dos(loads, build, folder):
    """DOSBox's rows, then each QEMU machine's rows, the machines at once."""
    files = [_dos_file(build, n) for n in DOS_FILES]
    inputs = _inputs_of(loads, folder, "dos")
    bare = _write_input(folder, "dosbare", exit_only)
    with dos.Machine(*files) as box:
        small = check.small_inputs(folder, "dossmall", commands=False)
        # Not the commands: the DOS limit runs none.
        count = dos.check(box, [(l.name, p) for l, p in inputs if "limit" in l.programs] + small)
        print(f"check: the DOS limit wrote what tern wrote on {count} inputs", file=sys.stderr)
        print("  dos workloads under DOSBox ...", file=sys.stderr, flush=True)
        rows = [report.Row(_under_dosbox(load), r, {}, "", emulated=box)
                for (load, _), r in zip(inputs, dos.measure(box, inputs, bare))]
    kit = dos.qemu_kit()
    if kit is None:
        return rows
    print(f"  dos workloads on {', '.join(dos.QEMU_CONFIGS)} ...", file=sys.stderr, flush=True)

    def on(machine):
        with machine:
            return machine, dos.measure(machine, inputs, bare)
    machines = [dos.Qemu_Machine(kit, config, 16, files) for config in dos.QEMU_CONFIGS]
    # All at once: their counts do not depend on the host's pace.
    for machine, results in dos.on_each(machines, on, at_once=len(machines)):
        for (load, _), r in zip(inputs, results):
            named = copy.copy(load)
            named.name = load.name.replace("dos,", f"dos on {machine.name},", 1)
            rows.append(report.Row(named, r, {}, "", emulated=machine))
    return rows


def run_longest(build):
    """The table of the longest line per DOS machine and memory size."""
    print(f"  {LONGEST_NAME} on DOSBox and the QEMU machines ...", file=sys.stderr, flush=True)
    found = longest.measure(dos.qemu_kit(), [_dos_file(build, n) for n in DOS_FILES],
                            [_dos_file(build, n) for n in ("LINE.COM", "MEMFREE.COM")])
    return longest.table(found)


class Beside:
    """Work(*Arguments) in a thread of its own; Result waits for it and
    answers what it answered, or raises what it raised."""

    def __init__(self, work, *arguments):
        self.answer, self.failure = None, None

        def run():
            try:
                self.answer = work(*arguments)
            except BaseException as failure:  # noqa: B902 - raised again in result
                self.failure = failure
        self.thread = threading.Thread(target=run, daemon=True)
        self.thread.start()

    def result(self):
        self.thread.join()
        if self.failure is not None:
            raise self.failure
        return self.answer


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--top", required=True)
    parser.add_argument("--linux", required=True)
    parser.add_argument("--win32")
    parser.add_argument("--win64")
    parser.add_argument("--dos")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", default="")
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--results")
    parser.add_argument("--plot", action="store_true")
    parser.add_argument("--picture", default="lines.png")
    options = parser.parse_args()
    cpu = machine.pin(options.cpu)
    dos.spare_cpu(cpu)
    print(f"pinned to CPU {cpu}", file=sys.stderr)
    known = linux_programs(options.linux)
    spawner = os.path.join(options.linux, "bench", "bench_spawn")
    if options.plot:
        import plot
        plot.draw(known, spawner, options.picture, options.quick, machine.model())
        return
    described = machine.describe(options.top, known["tern"].argv[0], cpu)
    check.same_output_as_tern(known)
    pick = lambda loads: [w for w in loads if options.only in w.name]
    # The longest line reads no clock and keeps ten machines busy for many
    # minutes: it runs beside the rest, off the CPU of the timed rows.
    longest_table = None
    if options.dos and not options.quick and options.only in LONGEST_NAME:
        longest_table = Beside(run_longest, options.dos)
    rows = []
    with tempfile.TemporaryDirectory(prefix="tern-bench-") as folder:
        rows += run_linux(pick(linux_workloads(options.quick)), known, spawner, folder,
                          instructions.available())
        for system, build in (("win32", options.win32), ("win64", options.win64)):
            loads = pick(windows_workloads(options.quick, system))
            if build and loads:
                rows += run_windows(loads, build, spawner, folder, system)
        if options.dos and pick(dos_workloads(options.quick)):
            rows += run_dos(pick(dos_workloads(options.quick)), options.dos, folder)
    sections = []
    if longest_table:
        sections.append((LONGEST_NAME.replace("dos, t", "DOS: t"), longest_table.result(),
                         longest.__doc__))
    text = report.render(rows, described, options.quick, sections)
    print(text)
    if options.results:
        with open(options.results, "w") as f:
            f.write(report.results_file(text))
        print(f"written: {options.results}", file=sys.stderr)


if __name__ == "__main__":
    main()
