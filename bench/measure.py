"""Runs programs on an input file and measures each run, tern and the limit
side by side.

Every Linux or wine run goes through bench_spawn (spawn.c), which starts
the program with the input file (or a pipe fed from it) as its standard
input and its output thrown away, times it from the start to the end of
the wait, and answers its status and peak resident size.  The DOS runs
time themselves inside DOSBox (dos.py).

A round runs tern and the limit once each, one right after the other, and
their quotient is that round's ratio; which of the two goes first
alternates from round to round, so that neither always meets the machine
warmed up by the other.  The figure reported is the median of the
per-round ratios, with its quartiles as the spread: a slow spell of the
machine then spoils one round, not the whole comparison.
"""
import os
import resource
import statistics
import subprocess

KIB = 1024
MIB = 1024 * KIB


class Program:
    """A program to measure: its name, argument vector and the stack it
    needs beyond the default (the literal reading recurses once per 1 KiB
    of a line)."""

    def __init__(self, name, argv, stack_per_byte=0):
        self.name, self.argv, self.stack_per_byte = name, argv, stack_per_byte

    def run(self, spawner, input_path, feeder):
        """Runs the program once on Input_Path; Feeder is "file" or
        "pipe:CPU" (see spawn.c)."""
        stack = stack_for(self, os.path.getsize(input_path))
        line = subprocess.run([spawner, str(stack), feeder, input_path] + self.argv,
                              check=True, capture_output=True).stdout.split()
        return Run(int(line[0]) / 1e9, int(line[1]), int(line[2]))


class Own_Input(Program):
    """A program that reads its own input in place of the workload's (a
    command processor given a batch file): Inputs maps each input path
    it may be handed to its own, and Argv(path) gives the argument
    vector for that."""

    def __init__(self, name, argv, inputs):
        super().__init__(name, [])
        self.argv_for, self.inputs = argv, inputs

    def run(self, spawner, input_path, feeder):
        own = self.inputs[input_path]
        return Program(self.name, self.argv_for(own)).run(spawner, own, feeder)


class Run:
    """One finished run: seconds, exit status, peak KiB (None if unknown)."""

    def __init__(self, seconds, status, peak_kib=None):
        self.seconds, self.status, self.peak_kib = seconds, status, peak_kib


class Stack:
    """Raises this process's soft stack limit to Size bytes (0: leaves it)
    while a child is started, so that the child inherits it; the old limit
    comes back afterwards."""

    def __init__(self, size):
        self.size = size

    def __enter__(self):
        self.old = resource.getrlimit(resource.RLIMIT_STACK)
        soft, hard = self.old
        if self.size and soft != resource.RLIM_INFINITY and self.size > soft:
            wanted = self.size if hard == resource.RLIM_INFINITY else min(self.size, hard)
            resource.setrlimit(resource.RLIMIT_STACK, (wanted, hard))

    def __exit__(self, *exc):
        resource.setrlimit(resource.RLIMIT_STACK, self.old)


def stack_for(program, input_size):
    """The stack limit Program needs for an input of Input_Size bytes."""
    return 64 * MIB + input_size * program.stack_per_byte if program.stack_per_byte else 0


def quartiles(values):
    """(first quartile, median, third quartile) of Values."""
    if len(values) == 1:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


class Result:
    """The runs of one program on one workload, one slot per round (None
    where the program sat the round out), and the same for the start-up
    input where the workload is measured net of start-up.  Scale: what
    the net times stand for over what was run (a part of the work run,
    its time taken at that pace for the whole)."""

    def __init__(self, rounds, scale=1):
        self.runs = [None] * rounds
        self.bare = [None] * rounds
        self.scale = scale

    def seconds(self, net):
        """Per round: the time, net of start-up when Net; None if not run."""
        out = []
        for run, bare in zip(self.runs, self.bare):
            if run is None or (net and bare is None):
                out.append(None)
            else:
                out.append((run.seconds - bare.seconds) * self.scale if net else run.seconds)
        return out

    def median(self, net=False):
        values = [s for s in self.seconds(net) if s is not None]
        return statistics.median(values) if values else None

    def peak_kib(self):
        peaks = [r.peak_kib for r in self.runs if r is not None and r.peak_kib is not None]
        return max(peaks) if peaks else None


def ratio_spread(numerator, denominator, net=False):
    """Quartiles of the per-round ratios Numerator / Denominator, over the
    rounds both ran; None if there is none.  A net time of 0 or less (the
    start-up's noise larger than the work) gives no ratio."""
    pairs = zip(numerator.seconds(net), denominator.seconds(net))
    ratios = sorted(a / b for a, b in pairs if a is not None and b is not None and a > 0 and b > 0)
    return quartiles(ratios) if ratios else None


class Plan:
    """How one workload is measured: the input, how it reaches the
    program, the rounds (with caps for some programs by name), and the
    start-up input to subtract when the figure is net of start-up."""

    def __init__(self, input_path, feeder, rounds, caps=None, bare_path=None):
        self.input_path, self.feeder, self.rounds = input_path, feeder, rounds
        self.caps, self.bare_path = caps or {}, bare_path


def _checked(program, spawner, path, feeder, expect_status):
    one = program.run(spawner, path, feeder)
    if one.status != expect_status:
        raise SystemExit(f"{program.name} ended with status {one.status} on {path}")
    return one


def extra(numerator, denominator, net=False):
    """A Result whose rounds are the time Numerator took over Denominator
    in each round both ran (net of start-up when Net): what one way of
    reading costs over another."""
    out = Result(len(numerator.runs))
    for number, (a, b) in enumerate(zip(numerator.seconds(net), denominator.seconds(net))):
        if a is not None and b is not None:
            out.runs[number], out.bare[number] = Run(a - b, 0), Run(0.0, 0)
    return out


def paired(spawner, programs, plan, expect_status=0, together=2):
    """Runs Programs (tern and the limit first) in Plan.Rounds rounds.
    Each round runs the first Together of them (tern and the limit) back to
    back, the order turned round every other round, then the others in
    turn.  A run that ends with another status than Expect_Status stops the
    benchmark: its figure would be meaningless."""
    results = {p.name: Result(plan.rounds) for p in programs}
    pair, others = list(programs[:together]), list(programs[together:])
    for number in range(plan.rounds):
        order = (pair if number % 2 == 0 else pair[::-1]) + others
        for program in order:
            if number >= plan.caps.get(program.name, plan.rounds):
                continue
            result = results[program.name]
            if plan.bare_path:
                result.bare[number] = _checked(program, spawner, plan.bare_path, plan.feeder,
                                               expect_status)
            result.runs[number] = _checked(program, spawner, plan.input_path, plan.feeder,
                                           expect_status)
    return results
