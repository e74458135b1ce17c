#!/usr/bin/env python3
"""The differential test: random scripts (scripts.py) fed to the Linux
program, to tern.exe (the 32-bit and the 64-bit build) under wine and to
TERN.EXE under DOSBox, the runs of each script compared after the mappings
of mapping.py.

    differential.py [--scripts N] [--seed S] [--first K] [--systems win32,win64,dos]
                    [--build FOLDER] [--jobs J] [--boots B] [--per-boot M]
                    [--keep FOLDER]

Scripts K to K+N-1 of seed S run, from a file on every system and also
through a pipe on Linux and Windows (there a pipe that a Windows program
made, tools/feed.cpp: under wine a host pipe is another kind of
pipe).  Each run shows standard output, standard error, the exit status
and what the next reader gets of standard input: on Linux and Windows
read where the program left it, on DOS by PROBE.EXE --rest, which runs
TERN.EXE and then keeps the rest.  The commands are the probe
(probe.hpp) of each build.  The Linux program is run on the script as
Windows' and DOS's readers see it, and each run of the other builds must
show what that run shows.

The programs are taken from the build folders under --build (default
build/ of the checkout): linux-amd64, win32, win64 and dos, which must have
been built; nothing is built here.  J runs go at once on Linux and under wine,
B DOSBox machines at once, each running M scripts in one start.  Every
disagreement is written out (at most ten in full) and its script saved
in --keep (default FOLDER/differential); the status is 1 if there is one.
"""
import argparse
import concurrent.futures
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(TOP, "tools"))
import mapping  # noqa: E402
import scripts  # noqa: E402
from dos_machines import DOSBOX_CONFIG  # noqa: E402

TIMEOUT = 60
SHOWN = 10  # disagreements written out in full


def _read_rest(fd):
    got = b""
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            return got
        got += chunk


class Host:
    """Runs scripts on this host: the Linux program natively, or tern.exe
    of the Windows build System (win32, win64) under wine.  Each thread
    runs in a folder of its own with the probe in it; under wine also in a
    prefix of its own, since one wineserver serves one run at a time."""

    def __init__(self, system, build, scratch):
        self.system, self.scratch = system, scratch
        self.local = threading.local()
        self.lock, self.timeouts, self.runs, self.prefixes = threading.Lock(), 0, 0, []
        self.env = dict(os.environ)
        if system == "linux":
            self.tern = os.path.join(build, "linux-amd64", "tern")
            self.tools = [os.path.join(build, "linux-amd64", "tests", "probe")]
            self.env["PATH"] = os.path.dirname(self.tools[0]) + os.pathsep + self.env["PATH"]
        else:
            self.tern = os.path.join(build, system, "tern.exe")
            self.tools = [self.tern, os.path.join(build, system, "tests", "probe.exe"),
                          os.path.join(build, system, "tests", "feed.exe")]
            # A 64-bit program needs a 64-bit prefix.
            self.env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH=system)
            self.env.pop("DISPLAY", None)
        for program in [self.tern] + self.tools:
            if not os.path.isfile(program):
                raise SystemExit(f"differential: {program} is missing: build {system} first")

    def _wine(self, step, env):
        subprocess.run(["sh", os.path.join(TOP, "tests", "win32", "wine.sh"), step], env=env,
                       check=step == "start", stdout=subprocess.DEVNULL)

    def stop(self):
        for env in self.prefixes:
            self._wine("stop", env)

    def folder(self):
        """This thread's folder, with the probe (and under wine the
        programs) in it, and its environment."""
        if not hasattr(self.local, "folder"):
            self.local.folder = tempfile.mkdtemp(prefix=f"{self.system}-", dir=self.scratch)
            for tool in self.tools:
                shutil.copy(tool, self.local.folder)
            self.local.env = self.env
            if self.system != "linux":
                self.local.env = dict(self.env, WINEPREFIX=self.local.folder + ".wine")
                with self.lock:
                    self.prefixes.append(self.local.env)
                self._wine("start", self.local.env)
        return self.local.folder, self.local.env

    def command(self, kind):
        if self.system == "linux":
            return [self.tern]
        if kind == "pipe":
            return ["wine", "feed.exe", "--rest", "left", "tern.exe"]
        return ["wine", "tern.exe"]

    def run(self, script, kind):
        """(stdout, stderr, status, left) of Script read from a file or a
        pipe.  Under load wine now and then leaves a program hanging at
        its end, or ends it by SIGKILL there, or fails to start a command
        processor that then runs anyway and reads the shared input (tern
        reports "command not run", which no generated command can earn on
        its own), or has the command processor miss the probe in the
        folder ("Can't recognize"), or fails to start tern itself from the
        feeder (which says so): such a run (or one timing out) is run once
        more, and counted."""
        run = self.run_once(script, kind)
        failed = (run[2] == -signal.SIGKILL and "killed"
                  or self.system != "linux" and b"tern: command not run: " in run[1]
                  and "its command processor not started"
                  or self.system != "linux" and b"Can't recognize 'probe" in run[1]
                  and "its command processor did not find the probe"
                  or kind == "pipe" and run[1].startswith(b"feed: ")
                  and run[1].decode(errors="replace").strip())
        if failed:
            with self.lock:
                self.timeouts += 1
                sys.stderr.write(f"{self.system} {kind}: {failed} after {self.runs} runs; "
                                 f"running it again\n")
            run = self.run_once(script, kind)
        with self.lock:
            self.runs += 1
            if self.runs % 1000 == 0:
                sys.stderr.write(f"{self.system}: {self.runs} runs\n")
        return run

    def run_once(self, script, kind):
        folder, env = self.folder()
        path = os.path.join(folder, "stdin")
        with open(path, "wb") as f:
            f.write(script)
        writer = None
        if kind == "file":
            source = os.open(path, os.O_RDONLY)
        else:  # under wine the feeder copies this pipe into its own
            source, writer = os.pipe()
            if self.system != "linux" and os.path.exists(os.path.join(folder, "left")):
                os.remove(os.path.join(folder, "left"))  # the last run's
        kept = os.dup(source)
        try:
            proc = subprocess.Popen(self.command(kind), stdin=source, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, cwd=folder, env=env)
        finally:
            os.close(source)
        feeding = None
        if writer is not None:
            def feed():
                try:
                    view = memoryview(script)
                    while view:
                        view = view[os.write(writer, view):]
                except BrokenPipeError:
                    pass
                finally:
                    os.close(writer)
            feeding = threading.Thread(target=feed, daemon=True)
            feeding.start()
        try:
            out, err = proc.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            hanging = subprocess.run(["ps", "-o", "pid,args", "--ppid", str(proc.pid), "-p",
                                      str(proc.pid)], capture_output=True).stdout
            proc.kill()
            out, err = proc.communicate()
            err += b"<timed out>"
            sys.stderr.write(f"{self.system} {kind}: timed out; running: {hanging!r}\n")
        if kind == "pipe" and self.system == "linux":
            left = _read_rest(kept)
        elif kind == "pipe":  # none where the feeder failed
            try:
                with open(os.path.join(folder, "left"), "rb") as f:
                    left = f.read()
            except FileNotFoundError:
                left = None
        else:
            os.set_blocking(kept, False)
            left = _read_rest(kept)
        os.close(kept)
        if feeding is not None:
            feeding.join()
        return out, err, proc.returncode, left


class Dos:
    """Runs scripts under DOSBox, many to a start of the machine: a batch
    line per script runs TESTRUN.EXE (standard error into a file, the
    status kept), which runs PROBE.EXE --rest, which runs TERN.EXE."""

    def __init__(self, build, scratch):
        self.scratch = scratch
        runtime = os.path.join(build, "dos", "dos-runtime")
        self.programs = [os.path.join(build, "dos", "TERN.EXE"), os.path.join(runtime, "TESTRUN.EXE"),
                         os.path.join(runtime, "PROBE.EXE")]
        for program in self.programs:
            if not os.path.isfile(program):
                raise SystemExit(f"differential: {program} is missing: build dos first")

    def run_many(self, batch):
        """The runs of the scripts of Batch, in order."""
        folder = tempfile.mkdtemp(prefix="dos-", dir=self.scratch)
        for program in self.programs:
            shutil.copy(program, folder)
        lines = ["@ECHO OFF"]
        for number, script in enumerate(batch):
            with open(os.path.join(folder, f"I{number}.TXT"), "wb") as f:
                f.write(script)
            lines.append(f"TESTRUN.EXE E{number}.TXT S{number}.TXT PROBE.EXE --rest L{number}.TXT "
                         f"TERN.EXE < I{number}.TXT > O{number}.TXT")
        with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        with open(os.path.join(folder, "DOSBOX.CNF"), "w") as f:
            f.write(DOSBOX_CONFIG.format(folder=folder, xms="true", ems="true"))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        try:  # a script whose run did not end has no status file, and disagrees
            subprocess.run(["dosbox", "-conf", os.path.join(folder, "DOSBOX.CNF")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                           timeout=TIMEOUT + len(batch), check=False)
        except subprocess.TimeoutExpired:
            sys.stderr.write(f"dos: DOSBox timed out after {TIMEOUT + len(batch)} s\n")
        runs = []
        for number in range(len(batch)):
            def read(name):
                path = os.path.join(folder, f"{name}{number}.TXT")
                if not os.path.exists(path):
                    return None
                with open(path, "rb") as f:
                    return f.read()
            status = read("S")
            status = int(status.split()[0]) if status else None
            runs.append((read("O") or b"", read("E") or b"", status, read("L")))
        shutil.rmtree(folder)
        return runs


def differences(expected, shown):
    names = ("standard output", "standard error", "exit status", "what the next reader gets")
    return [(name, want, got) for name, want, got in zip(names, expected, shown) if want != got]


KINDS = {"win32": ("file", "pipe"), "win64": ("file", "pipe"), "dos": ("file",)}  # the inputs each system is given


def run_all(options, systems, made, scratch):
    """Every run of the scripts Made: {(system, compared with, kind,
    number): run}, the Linux runs under the system they stand for; and the
    hosts, the count of distinct Linux runs."""
    linux = Host("linux", options.build, scratch)
    hosts = {system: Host(system, options.build, scratch) for system in mapping.WINDOWS
             if system in systems}
    dos = Dos(options.build, scratch) if "dos" in systems else None
    runs, jobs, references = {}, {}, {}  # references: by the script as read, and the kind
    try:
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool, \
                concurrent.futures.ThreadPoolExecutor(options.jobs) as wine, \
                concurrent.futures.ThreadPoolExecutor(options.boots) as boots:
            for system in systems:
                for kind in KINDS[system]:
                    for n, script in made.items():
                        seen = mapping.apply("script", system, script, script)
                        if (seen, kind) not in references:
                            references[seen, kind] = pool.submit(linux.run, seen, kind)
                        jobs["linux", system, kind, n] = references[seen, kind]
                        if system in hosts:
                            jobs[system, system, kind, n] = wine.submit(hosts[system].run, script, kind)
            if dos is not None:
                numbers = list(made)
                chunks = [numbers[i:i + options.per_boot] for i in range(0, len(numbers), options.per_boot)]
                for chunk, future in [(c, boots.submit(dos.run_many, [made[n] for n in c]))
                                      for c in chunks]:
                    for n, run in zip(chunk, future.result()):
                        runs["dos", "dos", "file", n] = run
            for key, future in jobs.items():
                runs[key] = future.result()
    finally:
        for host in hosts.values():
            host.stop()
    return runs, dict(hosts, linux=linux), len(references)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scripts", type=int, default=300)
    parser.add_argument("--seed", default="1")
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--systems", default="win32,win64,dos")
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--boots", type=int, default=2)
    parser.add_argument("--per-boot", type=int, default=150)
    parser.add_argument("--keep")
    options = parser.parse_args()
    systems = options.systems.split(",")
    if not set(systems) <= set(KINDS):
        parser.error(f"--systems: a list of {', '.join(KINDS)}")
    keep = options.keep or os.path.join(options.build, "differential")
    numbers = range(options.first, options.first + options.scripts)
    made = {n: scripts.script(options.seed, n) for n in numbers}
    scratch = tempfile.mkdtemp(prefix="tern-differential-")
    try:
        runs, hosts, references = run_all(options, systems, made, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    timeouts = {name: host.timeouts for name, host in hosts.items()}
    return report(options, systems, numbers, made, runs, references, keep, timeouts)


def report(options, systems, numbers, made, runs, references, keep, timeouts):
    disagreements = {system: 0 for system in systems}
    shown = 0
    for system in systems:
        for kind in KINDS[system]:
            for n in numbers:
                want = mapping.expected(runs["linux", system, kind, n], system)
                got = mapping.shown(runs[system, system, kind, n], system, made[n])
                found = differences(want, got)
                if not found:
                    continue
                disagreements[system] += 1
                os.makedirs(keep, exist_ok=True)
                name = os.path.join(keep, f"{options.seed}-{n}")
                with open(name + ".script", "wb") as f:
                    f.write(made[n])
                with open(f"{name}.{system}-{kind}.txt", "w", encoding="latin-1") as f:
                    for what, w, g in found:
                        f.write(f"{what}\n  linux: {w!r}\n  {system}: {g!r}\n")
                if shown < SHOWN:
                    shown += 1
                    print(f"DISAGREE script {n} of seed {options.seed}, {system} from a {kind} "
                          f"({name}.script, {len(made[n])} bytes)")
                    for what, w, g in found:
                        print(f"     {what}: linux {_short(w)}, {system} {_short(g)}")
    print(f"seed {options.seed}, scripts {numbers.start} to {numbers.stop - 1}")
    print("| system | scripts | runs | disagreements |")
    print("|---|---|---|---|")
    print(f"| linux (the reference) | {len(numbers)} | {references} | - |")
    for system in systems:
        print(f"| {system} | {len(numbers)} | {len(numbers) * len(KINDS[system])} | "
              f"{disagreements[system]} |")
    for system, count in timeouts.items():
        if count:
            print(f"{system}: {count} runs were killed (SIGKILL), could not start tern or a "
                  f"command, or did not find the probe once, and were run again")
    return 1 if any(disagreements.values()) else 0


def _short(data):
    text = repr(data)
    return text if len(text) <= 300 else text[:150] + " ... " + text[-150:]


if __name__ == "__main__":
    sys.exit(main())
