"""The DOS machines that the DOS tests and the benchmark run on: DOSBox,
headless, in three configurations, and the QEMU PCs of the DOS test kit,
which boot a real DOS kernel (see tests/e2e/run_dos.py).  Each runs
RUN.BAT from a folder that it mounts (DOSBox) or copies onto its disk and
back (QEMU) as C:.
"""
import os
import subprocess
import sys

SKIPPED = 77
TIMEOUT = 300
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOSBOX_CONFIGS = {"dosbox": (True, True), "dosbox-bios": (False, False),
                  "dosbox-ems": (False, True)}  # XMS, EMS
QEMU_CONFIGS = ("plain", "xms", "vcpi", "dpmi", "vcpi-dpmi", "v86")
DOSBOX_CONFIG = """\
[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cputype=386
cycles=fixed 200000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
xms={xms}
ems={ems}
[autoexec]
mount c "{folder}"
c:
call RUN.BAT
exit
"""


class Dosbox:
    shell = None

    def __init__(self, xms, ems):
        self.xms, self.ems = xms, ems

    def run(self, folder):
        with open(os.path.join(folder, "DOSBOX.CNF"), "w") as f:
            f.write(DOSBOX_CONFIG.format(folder=folder, xms=str(self.xms).lower(),
                                         ems=str(self.ems).lower()))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(["dosbox", "-conf", os.path.join(folder, "DOSBOX.CNF")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                       timeout=TIMEOUT, check=False)


class Qemu:
    shell = "freedos"
    quiet = False
    memory = 16
    timeout = TIMEOUT

    def __init__(self, kit, config):
        self.kit, self.config = kit, config

    def run(self, folder, keys=None):
        """Keys: the kit's --keys steps, done while the batch runs."""
        result = subprocess.run([sys.executable, os.path.join(self.kit, "run"), "--config",
                                 self.config, "--folder", folder, "--batch", "RUN.BAT",
                                 "--memory", str(self.memory),
                                 "--timeout", str(self.timeout), "--screen",
                                 os.path.join(folder, "SCREEN.LOG")]
                                + (["--keys", keys] if keys else []),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        if not self.quiet:
            print(result.stdout.decode("latin-1").strip())
        if result.returncode != 0:
            screen = os.path.join(folder, "SCREEN.LOG")
            if os.path.exists(screen):
                with open(screen, "rb") as f:
                    print(f.read().decode("latin-1").rstrip())


def machine_kit():
    """Where the DOS test kit should be: $TERN_DOS_MACHINES, else beside the checkout."""
    return os.environ.get("TERN_DOS_MACHINES") or os.path.normpath(
        os.path.join(TOP, "..", "shared", "dos-machines"))


def machine(name):
    """The machine called Name, or None (after saying why) if it is missing."""
    if name in DOSBOX_CONFIGS:
        return Dosbox(*DOSBOX_CONFIGS[name])
    kit = machine_kit()
    if not os.path.isfile(os.path.join(kit, "run")):
        print(f"SKIPPED: no DOS test machines in {kit} (set TERN_DOS_MACHINES to their "
              f"folder): the {name} runs did not happen")
        return None
    return Qemu(kit, name)
