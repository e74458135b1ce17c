"""The end-to-end case table: parsing, and what a case expects of a system.

The format of a table is described at the head of tests/e2e/cases.txt.
"""
import os
import re

SYSTEMS = ("linux", "win32", "dos")
ARCHITECTURES = ("amd64", "i386", "arm64", "armhf", "riscv64", "ppc64el", "s390x")
# What a key's suffix may name: a system, a Linux build's architecture, the
# 64-bit Windows build (whose keys fall back to the win32 ones), or the
# kernel and shell of the DOS test machines (run_dos.py).
SUFFIXES = SYSTEMS + ARCHITECTURES + ("win64", "freedos")
CRLF_SYSTEMS = ("win32", "dos")
_ESCAPES = {"n": b"\n", "r": b"\r", "t": b"\t", "f": b"\f", "0": b"\0", "\\": b"\\", '"': b'"'}


def unescape(text):
    out, i = bytearray(), 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode("latin-1")
            i += 1
        elif text[i + 1] == "x":
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            out += _ESCAPES[text[i + 1]]
            i += 2
    return bytes(out)


def _repeated(text):
    """Text with each {N*c} replaced by N copies of c."""
    return re.sub(rb"\{([0-9]+)\*(.)\}", lambda m: m.group(2) * int(m.group(1)), text,
                  flags=re.DOTALL)


def _quoted(value, where):
    if len(value) < 2 or value[0] != '"' or value[-1] != '"':
        raise ValueError(f"{where}: expected a double-quoted text, got {value!r}")
    return unescape(value[1:-1])


class Case:
    def __init__(self, name, where):
        self.name, self.where = name, where
        self.fields = {}  # key -> list of raw values, key may carry a suffix

    def _get(self, key, system, arch=None):
        """The values of key on system (and arch), the most specific first."""
        for name in (f"{key}.{arch}" if arch else None, f"{key}.{system}", key):
            if name in self.fields:
                return self.fields[name]
        return None

    def applies_to(self, system, arch=None):
        only = self._get("only", system, arch)
        return only is None or system in only[0].split()

    def args(self, system, arch=None):
        return [_quoted(v, self.where) for v in self._get("arg", system, arch) or []]

    def stdin(self, system, arch=None):
        data = b""
        for value in self._get("repeat", system, arch) or []:
            count, text = value.split(None, 1)
            data += _quoted(text, self.where) * int(count)
        stdin = self._get("stdin", system, arch)
        return _repeated(data + (_quoted(stdin[0], self.where) if stdin else b""))

    def files(self, system, arch=None):
        """The files to make before the run: a list of (name, bytes)."""
        made = []
        for value in self._get("file", system, arch) or []:
            name, text = value.split(None, 1)
            made.append((name, _repeated(_quoted(text, self.where))))
        return made

    def make_files(self, system, folder, arch=None):
        """Makes the files that the case needs in Folder, subfolders too."""
        for name, data in self.files(system, arch):
            path = os.path.join(folder, *name.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)

    def stdin_later(self, system, arch=None):
        """What goes into a pipe a second after stdin, or None."""
        later = self._get("stdin-later", system, arch)
        return _repeated(_quoted(later[0], self.where)) if later else None

    def messages(self, system, arch=None):
        """The messages of a message input, in order: a list of bytes."""
        return [_repeated(_quoted(v, self.where)) for v in self._get("message", system, arch) or []]

    def stdin_left(self, system, arch=None):
        """What standard input must still hold after the run, or None."""
        left = self._get("stdin-left", system, arch)
        return _repeated(_quoted(left[0], self.where)) if left else None

    def timeout(self, system, arch=None):
        """The seconds the run may take, or None for the runner's own."""
        value = self._get("timeout", system, arch)
        return float(value[0]) if value else None

    def stdin_kind(self, system, arch=None):
        kind = self._get("stdin-kind", system, arch)
        return kind[0] if kind else "file"

    def setup(self, system, arch=None):
        setup = self._get("setup", system, arch)
        return setup[0].split() if setup else []

    def native_only(self, system, arch=None):
        """Why the case cannot run under an emulator, or None when it can."""
        why = self._get("native-only", system, arch)
        return _quoted(why[0], self.where).decode("latin-1") if why else None

    def status(self, system, arch=None):
        return int(self._get("status", system, arch)[0])

    def expected(self, stream, system, arch=None):
        """A compiled pattern for the expected bytes of stream on system."""
        value = self._get(stream, system, arch)
        text = _quoted(value[0], self.where) if value else b""
        text = _repeated(text)
        if system in CRLF_SYSTEMS:
            text = text.replace(b"\n", b"\r\n")
        pattern = re.escape(text)
        pattern = pattern.replace(re.escape(b"{place}"), rb"[A-Za-z0-9_.+-]+:[0-9]+")
        pattern = pattern.replace(re.escape(b"{any}"), rb".*")
        return re.compile(pattern, re.DOTALL)


def _varied(case):
    """Case itself, or one copy per value of its vary line, named NAME/N=V,
    with {N} in each of its values replaced by V."""
    vary = case.fields.pop("vary", None)
    if vary is None:
        return [case]
    name, *values = vary[0].split()
    if name in ("place", "any") or not values:
        raise ValueError(f"{case.where}: vary needs a name and values")
    copies = []
    for value in values:
        copy = Case(f"{case.name}/{name}={value}", case.where)
        copy.fields = {key: [v.replace("{" + name + "}", value) for v in texts]
                       for key, texts in case.fields.items()}
        copies.append(copy)
    return copies


def load(path):
    cases, case = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            key, _, value = stripped.partition(" ")
            value = value.strip()
            if key == "case":
                case = Case(value, where)
                cases.append(case)
            elif case is None:
                raise ValueError(f"{where}: {key} outside a case")
            else:
                base, _, suffix = key.partition(".")
                if base not in ("arg", "stdin", "repeat", "stdin-kind", "file", "setup",
                                "stdout", "stderr", "status", "only", "native-only",
                                "vary", "stdin-later", "message", "stdin-left",
                                "timeout"):
                    raise ValueError(f"{where}: unknown key {key}")
                if suffix and suffix not in SUFFIXES:
                    raise ValueError(f"{where}: unknown suffix .{suffix}")
                case.fields.setdefault(key, []).append(value)
    cases = [copy for c in cases for copy in _varied(c)]
    for c in cases:
        if "status" not in c.fields:
            raise ValueError(f"{c.where}: case {c.name} has no status")
    names = [c.name for c in cases]
    if len(set(names)) != len(names):
        raise ValueError(f"{path}: case names repeat")
    return cases


def show(data):
    """Bytes as a readable one-line text for failure messages."""
    return repr(data)[1:] if len(data) <= 400 else repr(data[:200])[1:] + " ... " + repr(data[-200:])[1:]


def check(case, system, stdout, stderr, status, arch=None, left=None):
    """The list of mismatches between a run and what case expects; Left is
    what standard input held after the run, where the runner can see it."""
    problems = []
    wanted_left = case.stdin_left(system, arch)
    if wanted_left is not None and left is not None and left != wanted_left:
        problems.append(f"stdin left: got {show(left)}, expected {show(wanted_left)}")
    for stream, got in (("stdout", stdout), ("stderr", stderr)):
        if not case.expected(stream, system, arch).fullmatch(got):
            value = case._get(stream, system, arch)
            wanted = value[0] if value else '""'
            problems.append(f"{stream}: got {show(got)}, expected {wanted}")
    wanted = case.status(system, arch)
    if status != wanted:
        problems.append(f"status: got {status}, expected {wanted}")
    return problems


__all__ = ["SYSTEMS", "ARCHITECTURES", "load", "check"]
