"""The DOS build under DOSBox and on the QEMU machines of the DOS test kit,
measured in emulated time.

With fixed cycles DOSBox runs a set number of instructions per emulated
millisecond, and its time-stamp counter (a Pentium's, hence the CPU type
below) counts emulated cycles.  CLOCK.COM (clock-dos.asm) writes that
counter; a batch file reads it before and after each run, so every figure
is the program's own emulated cost, whatever the host does meanwhile, and
DOSBox starts once for the whole measurement.  Reads and writes are done by
DOSBox's own DOS, outside the emulated processor: they cost a call, not
the copying.  Net of start-up: each round also runs each program on the
exit line alone, which is subtracted.

On the QEMU machines (one per mode: plain, xms, vcpi, dpmi, vcpi-dpmi)
QEMU runs with -icount shift=0 (qemu-icount beside this file puts it on
the kit's command line), so that its clock, and with it the time-stamp
counter that CLOCK.COM reads, advances one nanosecond per guest
instruction: a figure there is an instruction count, the DOS kernel's and
a DPMI host's included, and a mode switch costs what its instructions
are.  The disk BIOS (INT 13h) is left out: the disk's replies arrive at
the host's pace and the BIOS polls for them meanwhile, so its count would
follow the host's load; DISKTIME.COM (disktime-dos.asm) counts the ticks
spent inside it and CLOCK.COM takes them off.  What goes with the waits
is the BIOS's own work for the disk, alike for programs that read the
same sectors.

The check runs tern and the DOS limit through TESTRUN.EXE (standard error
in a file, the exit status in another) and compares the bytes; it runs
under DOSBox, as the two programs write what DOS gives them on any
machine.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

from measure import Result, Run
from workloads import BATCH, batch_file

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from dos_machines import DOSBOX_CONFIG, machine_kit  # noqa: E402

# The end-to-end tests' DOSBox with XMS, with a processor that has a
# time-stamp counter; they and the benchmark run the same fixed cycles.
CONFIG = DOSBOX_CONFIG.replace("cputype=386", "cputype=pentium_slow")
CYCLES_PER_MS = int(re.search(r"cycles=fixed ([0-9]+)", CONFIG).group(1))
if "cputype=pentium_slow" not in CONFIG:
    raise SystemExit("the DOSBox configuration of tools/dos_machines.py changed: see bench/dos.py")
NAMES = {"tern": "TERN.EXE", "limit": "LIMIT.COM"}
QEMU_CONFIGS = ("plain", "xms", "vcpi", "dpmi", "vcpi-dpmi")
QEMU_WRAPPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "qemu-icount")
INSTRUCTIONS_PER_SECOND = 1e9  # -icount shift=0: one emulated nanosecond each
ALL_CPUS = os.sched_getaffinity(0)  # before the benchmark pins itself
# Where the machines run: their figures do not depend on the host's pace,
# so anywhere but the CPU that the timed rows are pinned to (spare_cpu).
machine_cpus = ALL_CPUS


def spare_cpu(cpu):
    """Keeps the machines off Cpu, where the benchmark times its rows."""
    global machine_cpus
    machine_cpus = (ALL_CPUS - {cpu}) or ALL_CPUS


def _on_machine_cpus():
    os.sched_setaffinity(0, machine_cpus)


class Machine:
    """A folder mounted as C: with the programs in it, under DOSBox.  Rate:
    clock counts per emulated second; Unit: what the clock counts."""
    name = "dosbox"
    rate = CYCLES_PER_MS * 1000.0
    unit = "cycles"

    # What the batch may do before any clock is read.
    setup = ()
    # Whether the command processor's batch runs are measured: DOSBox's
    # shell is the emulator's own code, which its clock does not see (a
    # batch of REM lines costs it nothing).
    runs_batch = False

    def __init__(self, tern, testrun, limit, clock, true=None, disktime=None):
        self.files = {"TERN.EXE": tern, "TESTRUN.EXE": testrun, "LIMIT.COM": limit,
                      "CLOCK.COM": clock}
        for name, path in (("TRUE.COM", true), ("DISKTIME.COM", disktime)):
            if path:
                self.files[name] = path

    def __enter__(self):
        self.temporary = tempfile.TemporaryDirectory(prefix="tern-bench-dos-")
        self.folder = self.temporary.name
        for name, path in self.files.items():
            shutil.copy(path, os.path.join(self.folder, name))
        return self

    def __exit__(self, *exc):
        self.temporary.cleanup()

    def put(self, name, path):
        """Links (or copies) Path into the folder as Name."""
        target = os.path.join(self.folder, name)
        try:
            os.link(path, target)
        except OSError:
            shutil.copy(path, target)

    def read(self, name):
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def run(self, lines, disk_mb=0):
        """One DOSBox session running Lines as its batch file (on the host's
        folder: Disk_Mb, the size a disk would need, does not matter)."""
        with open(os.path.join(self.folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("@ECHO OFF\n" + "\n".join(lines) + "\n")
        with open(os.path.join(self.folder, "DOSBOX.CNF"), "w") as f:
            f.write(CONFIG.format(folder=self.folder, xms="true", ems="false"))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(["dosbox", "-conf", os.path.join(self.folder, "DOSBOX.CNF")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                       timeout=3600, check=False, preexec_fn=_on_machine_cpus)


class Qemu_Machine(Machine):
    """The same on a QEMU machine of the kit, in configuration Config with
    Memory MiB, its clock counting instructions unless Counting is false."""
    rate = INSTRUCTIONS_PER_SECOND
    unit = "instr"
    # The disk BIOS's time left out of the clock (disktime-dos.asm); the
    # command processor from the hard disk, as where DOS is installed on
    # one: from the boot floppy every command would wait on its drive.
    setup = ("DISKTIME", "COPY A:\\COMMAND.COM C:\\ > NUL", "SET COMSPEC=C:\\COMMAND.COM")
    runs_batch = True

    def __init__(self, kit, config, memory, files, counting=True):
        super().__init__(*files)
        self.kit, self.name, self.memory, self.counting = kit, config, memory, counting

    def run(self, lines, disk_mb=0):
        with open(os.path.join(self.folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("@ECHO OFF\n" + "\n".join(lines) + "\n")
        command = [sys.executable, os.path.join(self.kit, "run"), "--config", self.name,
                   "--folder", self.folder, "--batch", "RUN.BAT", "--memory", str(self.memory),
                   "--timeout", "3600"] + (["--disk-mb", str(disk_mb)] if disk_mb else [])
        env = dict(os.environ, QEMU=QEMU_WRAPPER) if self.counting else None
        done = subprocess.run(command, env=env, capture_output=True, check=False,
                              preexec_fn=_on_machine_cpus)
        if done.returncode != 0:
            raise SystemExit(f"the {self.name} machine failed: {done.stderr.decode('latin-1')}")


def qemu_kit():
    """The DOS test kit's folder, or None (with a word on standard error)."""
    kit = machine_kit()
    if os.path.isfile(os.path.join(kit, "run")) and shutil.which("qemu-system-i386"):
        return kit
    print(f"bench: no DOS test machines in {kit} (or no qemu-system-i386), the QEMU rows "
          "are left out", file=sys.stderr)
    return None


def on_each(items, work, at_once):
    """Work(item) for every item, At_Once of them at a time, one thread
    each: answers the results in the items' order."""
    results = [None] * len(items)
    failures = []
    slots = threading.Semaphore(at_once)

    def one(index):
        with slots:
            try:
                results[index] = work(items[index])
            except BaseException as failure:  # noqa: B902 - raised again below
                failures.append(failure)
    threads = [threading.Thread(target=one, args=(i,)) for i in range(len(items))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        raise failures[0]
    return results


def _outcome(machine, tag):
    """Stdout, stderr and exit status of the TESTRUN run Tag.  The status
    file says more than the status (what the run did with XMS and A20),
    which is the runtime's business, not the output's."""
    status = machine.read(f"S{tag}.TXT")
    return (machine.read(f"O{tag}.TXT"), machine.read(f"E{tag}.TXT"),
            status.split()[0] if status else None)


def check(machine, inputs):
    """Inputs: (name, path).  Stops the run where the limit differs."""
    lines, problems = [], []
    for number, (_, path) in enumerate(inputs):
        machine.put(f"C{number}.TXT", path)
        for program in NAMES.values():
            tag = f"{program[0]}{number}"
            lines.append(f"TESTRUN.EXE E{tag}.TXT S{tag}.TXT {program} < C{number}.TXT"
                         f" > O{tag}.TXT")
    machine.run(lines)
    for number, (name, _) in enumerate(inputs):
        seen = [_outcome(machine, f"{p[0]}{number}") for p in NAMES.values()]
        if seen[0][2] is None or seen[0] != seen[1]:
            problems.append(f"dos limit on {name}: got {seen[1]!r:.200}, tern gave {seen[0]!r:.200}")
    if problems:
        raise SystemExit("the DOS limit differs from tern:\n  " + "\n  ".join(problems))
    return len(inputs)


def _write(machine, name, write):
    with open(os.path.join(machine.folder, name), "wb") as f:
        write(f)


def _command_line(name, input_name):
    """The batch line that runs program Name on Input_Name: tern and the
    limit read it; the command processor ("batch") runs it as a batch file."""
    if name == BATCH:
        return f"%COMSPEC% /C {input_name} > NUL"
    return f"{NAMES[name]} < {input_name} > NUL"


def _scale(load):
    """What the batch file's net time stands for over its run: all the
    lines, where it holds only the first of them."""
    return load.lines / load.batch_lines if load.batch_lines else 1


def measure(machine, loads, bare_path):
    """Loads: (workload, input path).  Answers, per workload, the Results
    of each of its programs (tern, the limit, the command processor on its
    batch file), in emulated seconds (the machine's clock counts over its
    Rate)."""
    machine.put("BARE.TXT", bare_path)
    _write(machine, "BARE.BAT", batch_file([]))
    lines, plan = list(machine.setup) + ["CLOCK > T.TXT"], []
    for number, (load, path) in enumerate(loads):
        machine.put(f"W{number}.TXT", path)
        inputs = {n: ("BARE.TXT", f"W{number}.TXT") for n in NAMES}
        if load.batch and machine.runs_batch:
            _write(machine, f"W{number}.BAT", load.batch)
            inputs[BATCH] = ("BARE.BAT", f"W{number}.BAT")
        ours = [n for n in ("tern", "limit") if n in load.programs]
        for round_number in range(load.rounds):
            order = (ours if round_number % 2 == 0 else ours[::-1]) + \
                [n for n in load.programs if n not in ours and n in inputs]
            for name in order:
                if round_number >= load.caps.get(name, load.rounds):
                    continue
                for input_name, slot in zip(inputs[name], ("bare", "runs")):
                    lines += [_command_line(name, input_name),
                              f"IF ERRORLEVEL 1 ECHO {name} {input_name}>> FAILED.TXT",
                              "CLOCK >> T.TXT"]
                    plan.append((number, name, slot, round_number))
    machine.run(lines)
    failed = machine.read("FAILED.TXT")
    if failed:
        raise SystemExit(f"DOS runs on {machine.name} ended with a status other than 0: "
                         f"{failed!r:.200}")
    stamps = [int(w, 16) for w in (machine.read("T.TXT") or b"").split()]
    if len(stamps) != len(plan) + 1:
        raise SystemExit(f"{machine.name} did not finish the measurement "
                         f"({len(stamps)} clock readings)")
    results = [{n: Result(load.rounds, _scale(load) if n == BATCH else 1)
                for n in load.programs if n != BATCH or machine.runs_batch}
               for load, _ in loads]
    for (number, name, slot, round_number), begin, end in zip(plan, stamps, stamps[1:]):
        getattr(results[number][name], slot)[round_number] = Run(
            (end - begin) / machine.rate, 0)
    return results
