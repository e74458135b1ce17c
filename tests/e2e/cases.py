"""The end-to-end case table: parsing, and what a case expects of a system.

A case file is a sequence of blocks:

    case NAME
      arg     "text"          one per argument, in order
      stdin   "text"          standard input (default: empty)
      repeat  N "text"        N copies of text go before stdin
      stdin-kind file|pipe    how standard input reaches the program (file)
      file    NAME "text"     a file made in the case's folder before the run;
                              NAME is relative, "/" separates folders; {N*c}
                              in the text stands for N copies of c
      setup   WORD...         stdout-closed, stdout-full, stdout-broken, stdin-directory,
                              limit-as=BYTES, stdout-room=BYTES (standard output
                              a file that takes that many bytes), one-process
                              (no process can be started: an unprivileged user
                              at its limit), no-command-processor
      vary    NAME V...       the case runs once per value, as NAME=V, with
                              {NAME} in its texts and counts replaced by V
      stdout  "text"          expected standard output
      stderr  "text"          expected standard error
      status  N               expected exit status; -N means killed by signal N
      only    SYSTEM...       the systems the case applies to (default: all)

Any key may carry a system suffix (stdout.dos, arg.win32) that replaces the
plain key on that system; for arg, the suffixed lines replace the whole list.
Texts are double-quoted with the escapes \\n \\r \\t \\f \\0 \\\\ \\" and \\xHH.
In expected texts {place} stands for "file:line", {any} for any text and
{N*c} for N copies of the character c.
On systems whose text mode writes CR LF, each line feed of an expected text
is read as CR LF: the line-end rule lives in expected_bytes alone.
"""
import os
import re

SYSTEMS = ("linux", "win32", "dos")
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

    def _get(self, key, system):
        return self.fields.get(f"{key}.{system}", self.fields.get(key))

    def applies_to(self, system):
        only = self._get("only", system)
        return only is None or system in only[0].split()

    def args(self, system):
        return [_quoted(v, self.where) for v in self._get("arg", system) or []]

    def stdin(self, system):
        data = b""
        for value in self._get("repeat", system) or []:
            count, text = value.split(None, 1)
            data += _quoted(text, self.where) * int(count)
        stdin = self._get("stdin", system)
        return data + (_quoted(stdin[0], self.where) if stdin else b"")

    def files(self, system):
        """The files to make before the run: a list of (name, bytes)."""
        made = []
        for value in self._get("file", system) or []:
            name, text = value.split(None, 1)
            made.append((name, _repeated(_quoted(text, self.where))))
        return made

    def make_files(self, system, folder):
        """Makes the files that the case needs in Folder, subfolders too."""
        for name, data in self.files(system):
            path = os.path.join(folder, *name.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)

    def stdin_kind(self, system):
        kind = self._get("stdin-kind", system)
        return kind[0] if kind else "file"

    def setup(self, system):
        setup = self._get("setup", system)
        return setup[0].split() if setup else []

    def status(self, system):
        return int(self._get("status", system)[0])

    def expected(self, stream, system):
        """A compiled pattern for the expected bytes of stream on system."""
        value = self._get(stream, system)
        text = _quoted(value[0], self.where) if value else b""
        text = _repeated(text)
        if system in CRLF_SYSTEMS:
            text = text.replace(b"\n", b"\r\n")
        pattern = re.escape(text)
        pattern = pattern.replace(re.escape(b"{place}"), rb"[A-Za-z0-9_.+-]+:[0-9]+")
        pattern = pattern.replace(re.escape(b"{any}"), rb".*")
        return re.compile(pattern, re.DOTALL)


def _varied(case):
    """Case itself, or one copy per value of its vary line."""
    vary = case.fields.pop("vary", None)
    if vary is None:
        return [case]
    name, *values = vary[0].split()
    if name in ("place", "any") or not values:
        raise ValueError(f"{case.where}: vary needs a name and values")
    copies = []
    for value in values:
        copy = Case(f"{case.name}/{name}={value}", case.where)
        copy.fields = {key: [v.replace("{" + name + "}", value) for v in values_]
                       for key, values_ in case.fields.items()}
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
                base = key.split(".")[0]
                if base not in ("arg", "stdin", "repeat", "stdin-kind", "file", "setup",
                                "stdout", "stderr", "status", "only", "vary"):
                    raise ValueError(f"{where}: unknown key {key}")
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


def check(case, system, stdout, stderr, status):
    """The list of mismatches between a run and what case expects."""
    problems = []
    for stream, got in (("stdout", stdout), ("stderr", stderr)):
        if not case.expected(stream, system).fullmatch(got):
            value = case._get(stream, system)
            wanted = value[0] if value else '""'
            problems.append(f"{stream}: got {show(got)}, expected {wanted}")
    if status != case.status(system):
        problems.append(f"status: got {status}, expected {case.status(system)}")
    return problems


__all__ = ["SYSTEMS", "load", "check"]
