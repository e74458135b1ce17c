"""The workloads: what each one feeds the programs, on which build, how the
input arrives, how often it runs, and the figure tern is held to.

Every input ends with the line "exit", which ends tern, the reference
programs and the peer shells alike with status 0.  A long line begins with
"#" so that the peers read it as a comment: for all of them it then means
reading one line and running nothing.
"""
from measure import MIB

PEERS = ("dash", "bash", "busybox")
OURS = ("tern", "limit", "literal")
SHORT_LINE = b"# a short line\n"
# The system's own command processor running the same work as a batch file
# (cmd.exe on Windows, COMMAND.COM on DOS).
BATCH = "batch"
TRIVIAL = b"TRUE"  # a program that does nothing (bench/true-win32.c, true-dos.asm)


class Workload:
    """One row of the table.

    System: "linux", "win32", "win64" or "dos", the build that runs it.
    Feeder: "file", "pipe", or on Linux "socket" (a Unix stream socket) or
    "tcp" (a TCP connection over the loopback).  Goal: the most tern / limit
    may be (None: no goal, a comparison).  Lines and Bytes: the lines and
    characters of work, for the cost per line or per byte (the exit line and
    start-up not counted).  Line: the line length where peak memory matters
    (0 otherwise).  Net: the figure is net of start-up (each program's run
    on the exit line alone is subtracted per round).
    Caps: the most rounds of some programs by name.  Against: the program
    tern is held to (the limit).  Extra_Over_File: tern and the limit are
    each measured by what the pipe adds to their run from the file.  Batch:
    the writer of the batch file that does the same work, for the program
    "batch" (None: not run); Batch_Lines: how many of the Lines it holds,
    its net time then taken at that pace for all of them.  Dosbox_Goal: a
    DOS row's goal under DOSBox where it differs (None: the same)."""

    def __init__(self, name, write, programs, rounds, goal, system="linux", feeder="file",
                 lines=0, bytes_=0, line=0, caps=None, net=False, note="", unit="line",
                 against="limit"):
        self.name, self.write, self.programs = name, write, programs
        self.against = against
        self.rounds, self.goal, self.system, self.feeder = rounds, goal, system, feeder
        self.lines, self.bytes, self.line = lines, bytes_, line
        self.caps, self.net, self.note = caps or {}, net, note
        self.unit = unit
        self.extra_over_file = False
        self.batch = None
        self.batch_lines = lines
        self.dosbox_goal = None

    def per_unit(self):
        """("line", count) or ("byte", count): what the work is counted in."""
        if self.lines > 1:
            return self.unit, self.lines
        if self.bytes:
            return "byte", self.bytes
        return None, 0


def exit_only(f):
    f.write(b"exit\n")


def long_line(length):
    """One line of Length characters, "#" and then "a"s, and "exit"."""
    def write(f):
        f.write(b"#")
        left = length - 1
        block = b"a" * MIB
        while left > 0:
            f.write(block[:min(left, MIB)])
            left -= min(left, MIB)
        f.write(b"\nexit\n")
    return write


def short_lines(count, line=SHORT_LINE):
    def write(f):
        f.write(line * count + b"exit\n")
    return write


def batch_file(lines):
    """A batch file of Lines (bytes), after the line that keeps the command
    processor from echoing each one, as anyone writing one would."""
    def write(f):
        f.write(b"@ECHO OFF\r\n" + b"".join(line + b"\r\n" for line in lines))
    return write


def commands_one_per_line(count, command=TRIVIAL):
    def write(f):
        f.write((command + b";\n") * count + b"exit\n")
    return write


def _with_batch(load, lines):
    """Load with its batch file of Lines run by the command processor."""
    load.programs = tuple(load.programs) + (BATCH,)
    load.batch = batch_file(lines)
    load.note = ((load.note + "; ") if load.note else "") + \
        "batch: the command processor on a batch file of the same work"
    return load


def _commands(system, count, rounds):
    """Count commands, each running a program that does nothing, one per
    line, beside the batch file of them; no goal: a comparison.  The DOS
    limit runs no commands."""
    programs = ("tern", "limit") if system != "dos" else ("tern",)
    load = Workload(f"{system}, {count:,} commands (a program each)",
                    commands_one_per_line(count), programs, rounds, None, system,
                    lines=count, net=True, unit="command")
    return _with_batch(load, [TRIVIAL] * count)


def _rem_lines(load, count=None):
    """A short-line row with its batch file: as many REM lines, or the
    first Count of them."""
    load = _with_batch(load, [b"REM a short line"] * (count or load.lines))
    if count:
        load.batch_lines = count
        load.note += (f" (its first {count:,} lines, the time taken at that pace for all"
                      f" {load.lines:,}: a line costs it more the further into the file it"
                      f" lies, so the true time is longer)")
    return load


def commands_in_one_line(count, command=b"true;"):
    def write(f):
        f.write(command * count + b"\nexit\n")
    return write


# How a row's name says the input arrives.
_THROUGH = {"file": "", "pipe": " (pipe)", "socket": " (socket)", "tcp": " (TCP socket)"}


def _long(length, rounds, literal_rounds, goal=1.05, feeder="file", system="linux",
          programs=None, net=False):
    if length % MIB == 0:
        size = f"{length // MIB} MiB"
    elif length % 1024 == 0:
        size = f"{length // 1024} KiB"
    elif length >= 1000000:
        size = f"{length / 1e6:g} MB"
    else:
        size = f"{length / 1e3:g} kB"
    name = f"{system}, one {size} line" + _THROUGH[feeder]
    default = programs is None
    if default:
        programs = OURS + PEERS if literal_rounds else ("tern", "limit") + PEERS
    note = "" if literal_rounds or not default else "literal not run: it would take minutes"
    return Workload(name, long_line(length), programs, rounds, goal, system, feeder,
                    bytes_=length, line=length if system == "linux" else 0,
                    caps={"literal": literal_rounds}, net=net, note=note)


def _short(count, rounds, goal, feeder="file", system="linux", programs=OURS + PEERS,
           net=False, count_name=None):
    name = f"{system}, {count_name or count} short lines" + _THROUGH[feeder]
    note = "peers write no prompt" if any(p in PEERS for p in programs) else ""
    return Workload(name, short_lines(count), programs, rounds, goal, system, feeder,
                    lines=count, net=net, note=note)


def linux_workloads(quick):
    """The Linux rows; with Quick, tiny inputs and one or two rounds."""
    if quick:
        return [
            Workload("linux, start-up (exit)", exit_only, OURS + PEERS, 3, 1.03),
            _long(4096, 2, 2, goal=1.03),
            _long(65536, 1, 1, goal=1.03),
            _short(1000, 2, 1.03),
            _long(65536, 1, 1, goal=1.20, feeder="pipe"),
            _short(1000, 1, 1.03, feeder="pipe"),
            _short(1000, 1, 1.20, feeder="socket", programs=("tern", "limit")),
            _short(1000, 1, 1.20, feeder="tcp", programs=("tern", "limit")),
            Workload("linux, dispatch (10 x true;)", commands_in_one_line(10), OURS, 1, 1.01,
                     lines=10, unit="command"),
        ]
    return [
        Workload("linux, start-up (exit)", exit_only, OURS + PEERS, 301, 1.03),
        _long(MIB, 41, 21, goal=1.03),
        # 61 rounds: a round's 8 ms move by a tenth either way with the
        # memory's state, and the median of 15 went from 0.98 to 1.08
        # between runs of the same programs.
        _long(16 * MIB, 61, 3, goal=1.02),
        _long(128 * MIB, 7, 0, goal=1.02),
        _short(1000000, 15, 1.03, count_name="10^6"),
        _long(16 * MIB, 15, 0, goal=1.20, feeder="pipe"),
        _short(1000000, 15, 1.03, feeder="pipe", count_name="10^6"),
        # A socket is looked into as a pipe is: held to what sharing the
        # input may cost there, the long line's goal through a pipe.
        _short(1000000, 15, 1.20, feeder="socket", programs=("tern", "limit"),
               count_name="10^6"),
        _short(1000000, 15, 1.20, feeder="tcp", programs=("tern", "limit"), count_name="10^6"),
        Workload("linux, dispatch (1000 x true;)", commands_in_one_line(1000), OURS, 21, 1.01,
                 lines=1000, unit="command",
                 note="cost per command: tern's own, children not counted"),
    ]


def _through_a_windows_pipe(load):
    """Load through a pipe that a Windows program made (the feeder): what
    tern takes through it over its own run from the file, held to what the
    limit takes through the same pipe over its file run.  A reader that
    must leave what it has not used in the pipe looks before it takes, two
    trips per byte where the limit makes one: hence twice and a tenth."""
    load.name = load.name.replace(" (pipe)", " (pipe: extra over the file)")
    load.extra_over_file = True
    load.goal = 2.2
    return load


def windows_workloads(quick, system="win32"):
    """A Windows build (System: win32, or win64 for the 64-bit one) under
    wine, net of wine's start-up; the pipes are made by a Windows program,
    since wine's host pipes cannot be looked into."""
    pair = ("tern", "limit")
    if quick:
        loads = [_long(65536, 1, 0, system=system, programs=pair, net=True),
                 _rem_lines(_short(1000, 1, 1.30, system=system, programs=pair, net=True)),
                 _commands(system, 5, 1)]
        pipes = [_long(65536, 1, 0, system=system, feeder="pipe", programs=pair, net=True),
                 _short(1000, 1, 0, system=system, feeder="pipe", programs=pair, net=True)]
    else:
        loads = [_long(16 * MIB, 21, 0, system=system, programs=pair, net=True),
                 _rem_lines(_short(200000, 11, 1.30, system=system, programs=pair, net=True,
                                   count_name="200,000")),
                 _commands(system, 1000, 3)]
        # More rounds than from the file: each figure is a difference of two
        # runs, as noisy as both.
        pipes = [_long(16 * MIB, 31, 0, system=system, feeder="pipe", programs=pair, net=True),
                 _short(200000, 31, 0, system=system, feeder="pipe", programs=pair, net=True,
                        count_name="200,000")]
    return loads + [_through_a_windows_pipe(load) for load in pipes]


def dos_workloads(quick):
    """The DOS build under DOSBox and on the QEMU machines, in emulated
    time, net of start-up."""
    pair = ("tern", "limit")
    if quick:
        return [_long(3000, 1, 0, goal=2.0, system="dos", programs=pair, net=True),
                _rem_lines(_short(100, 1, 2.0, system="dos", programs=pair, net=True)),
                _commands("dos", 5, 1)]
    # COMMAND.COM opens the batch file again for each line and seeks to it,
    # which DOS does by following the file's clusters from its start: a
    # round of all 200,000 lines would take hours on a QEMU machine.  One
    # round, as the counts repeat from round to round.
    rem = _rem_lines(_short(200000, 3, 2.0, system="dos", programs=pair, net=True,
                            count_name="200,000"), count=20000)
    rem.caps = {BATCH: 1}
    # DOSBox costs DOS itself next to nothing, so there tern's own work per
    # line is nearly all of the row, and the limit's is almost none.
    rem.dosbox_goal = 3.0
    return [_long(3000000, 3, 0, goal=2.0, system="dos", programs=pair, net=True),
            rem,
            _commands("dos", 1000, 3)]
