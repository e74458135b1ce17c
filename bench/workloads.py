"""The workloads: what each one feeds the programs, who runs it, how often,
and the figure tern is held to.

Every input ends with the line "exit", which ends tern, both reference
programs and the peer shells alike with status 0.  A long line begins with
"#" so that the peers read it as a comment: for all of them it then means
reading one line and running nothing.
"""
from measure import MIB

PEERS = ("dash", "bash", "busybox")
OURS = ("tern", "limit", "literal")
SHORT_LINE = b"# a short line\n"


class Workload:
    """Name, the writer of its input, the programs that run it, rounds
    (with caps for some programs), the goal for tern / limit, and the line
    length when peak memory matters (0 otherwise)."""

    def __init__(self, name, write, programs, rounds, goal, line=0, caps=None, note=""):
        self.name, self.write, self.programs = name, write, programs
        self.rounds, self.goal, self.line = rounds, goal, line
        self.caps, self.note = caps or {}, note


def _exit_only(f):
    f.write(b"exit\n")


def _long_line(length):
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


def _short_lines(count):
    def write(f):
        f.write(SHORT_LINE * count + b"exit\n")
    return write


def _commands_in_one_line(count, command=b"true;"):
    def write(f):
        f.write(command * count + b"\nexit\n")
    return write


def _commands_one_per_line(count, command=b"true;"):
    def write(f):
        f.write((command + b"\n") * count + b"exit\n")
    return write


def _long_line_workload(size_mib, rounds, literal_rounds, quick):
    length = 4096 * size_mib if quick else size_mib * MIB
    name = f"long line {size_mib} MiB" if not quick else f"long line {length // 1024} KiB"
    programs = OURS + PEERS if literal_rounds else ("tern", "limit") + PEERS
    note = "" if literal_rounds else "literal not run: it would take many minutes"
    return Workload(name, _long_line(length), programs, rounds, 2.0, line=length,
                    caps={"literal": literal_rounds}, note=note)


def all_workloads(quick):
    """The full set, or with Quick tiny inputs and one or two rounds, to
    show that the runner works."""
    if quick:
        return [
            Workload("start-up", _exit_only, OURS + PEERS, 3, 1.1),
            _long_line_workload(1, 2, 2, True),
            _long_line_workload(16, 1, 1, True),
            Workload("many lines (1000)", _short_lines(1000), OURS + PEERS, 2, 1.2),
            Workload("dispatch, 10 in one line", _commands_in_one_line(10), OURS, 1, 1.05),
            Workload("dispatch, 10 lines", _commands_one_per_line(10), OURS, 1, 1.05),
        ]
    return [
        Workload("start-up", _exit_only, OURS + PEERS, 301, 1.1),
        _long_line_workload(1, 21, 21, False),
        _long_line_workload(16, 9, 3, False),
        _long_line_workload(128, 5, 0, False),
        Workload("many lines (10^6)", _short_lines(1000000), OURS + PEERS, 11, 1.2,
                 note="peers write no prompt, so 10^6 fewer writes"),
        Workload("dispatch, 1000 in one line", _commands_in_one_line(1000), OURS, 11, 1.05,
                 note="peers: true is built in, not comparable"),
        Workload("dispatch, 1000 lines", _commands_one_per_line(1000), OURS, 11, 1.05),
    ]
