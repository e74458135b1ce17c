"""Runs programs on an input file and measures each run.

Every run goes through bench_spawn (spawn.c), which starts the program
with the input file as its standard input and its output thrown away,
times it from the start to the end of the wait, and answers its status and
peak resident size.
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


class Run:
    """One finished run: seconds of wall time, exit status, peak KiB."""

    def __init__(self, seconds, status, peak_kib):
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


def run(spawner, program, input_path):
    """Runs Program once with Input_Path as its standard input."""
    stack = stack_for(program, os.path.getsize(input_path))
    line = subprocess.run([spawner, str(stack), input_path] + program.argv,
                          check=True, capture_output=True).stdout.split()
    return Run(int(line[0]) / 1e9, int(line[1]), int(line[2]))


class Result:
    """The runs of one program on one workload."""

    def __init__(self):
        self.runs = []

    def median(self):
        return statistics.median(r.seconds for r in self.runs) if self.runs else None

    def peak_kib(self):
        return max(r.peak_kib for r in self.runs) if self.runs else None


def interleaved(spawner, programs, input_path, rounds, rounds_of=None, expect_status=0):
    """Runs every program Rounds times, one run of each per round, in an
    order that rotates from round to round, so that a slow spell of the
    machine falls on all of them alike.  Rounds_Of caps the rounds of some
    programs by name.  A run that ends with another status than
    Expect_Status stops the benchmark: its figure would be meaningless."""
    rounds_of = rounds_of or {}
    results = {p.name: Result() for p in programs}
    for number in range(rounds):
        turn = number % len(programs)
        for program in programs[turn:] + programs[:turn]:
            if number >= rounds_of.get(program.name, rounds):
                continue
            one = run(spawner, program, input_path)
            if one.status != expect_status:
                raise SystemExit(f"{program.name} ended with status {one.status} on {input_path}")
            results[program.name].runs.append(one)
    return results
