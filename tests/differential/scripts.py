"""Random scripts for the differential test: seeded, so that script N of
seed S is the same bytes on every run and every machine.

A script is what tern reads from standard input.  Its hostile bytes (CR,
CR LF, form feeds, NUL, Ctrl-Z, bytes above 127, the command processors'
own characters) sit only where no command processor sees them: in lines
with no `;`, after the last `;` of a line, after an empty command, after
a NUL that cuts a command short, and in the lines that the probe commands
read.  The commands that do run are `probe N WORD...` (probe.hpp), with
words that sh, cmd.exe and COMMAND.COM all pass on unchanged, and never
longer than the 122 characters that a DOS command can be.
"""
import random

COMMAND_ROOM = 122          # the longest command DOS runs
BOUNDARIES = (1024, 8192, 65536)  # the chunk, the DOS block, the Linux and Windows block
WORD_CHARACTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"
EXIT_LOOK_ALIKES = (b"exit", b"exit", b"EXIT", b"Exit", b" exit", b"exit ", b"\texit", b"exit\t",
                    b"exi", b"exitt", b"exit\0", b"\fexit", b"exit\f", b"exit\r", b"exit\x1a",
                    b"exit;", b"exit;exit", b";exit", b"exit\xff")
# Bytes of the hostile parts: every byte but the line feed and the `;`,
# the characters the command processors treat specially made common.
SPECIAL = b"\r\r\r\f\f\0\0\x1a%%^^&&||<>\"'`$*?@!()[]{}\\/~#=,\t \x80\xe9\xff"
ANY = bytes(b for b in range(256) if b not in b"\n;")


class Script:
    """One script being made: its bytes, and the lines that its commands
    will read (which the script must then supply)."""

    def __init__(self, rng):
        self.rng, self.data, self.owed = rng, bytearray(), 0

    def length_near_a_boundary(self):
        """A length just below, at or above the chunk or a block, or one
        that ends the line near a block edge of the whole input."""
        rng = self.rng
        edge = rng.choice(BOUNDARIES)
        if rng.random() < 0.5:
            return max(0, edge + rng.randint(-6, 6))
        return max(0, edge * rng.randint(1, 2) - len(self.data) + rng.randint(-6, 6)) % 70000

    def length(self):
        return self.length_near_a_boundary() if self.rng.random() < 0.08 else self.rng.randint(0, 40)

    def hostile(self, length, allow=b""):
        """Length bytes with no line feed and no `;` (but those in Allow)."""
        rng = self.rng
        pool = ANY + allow
        out = bytearray()
        while len(out) < length:
            if rng.random() < 0.3:
                out.append(rng.choice(SPECIAL))
            elif rng.random() < 0.5:
                out += rng.choice(WORD_CHARACTERS).encode() * rng.randint(1, 64)
            else:
                out.append(rng.choice(pool))
        if rng.random() > 0.05:  # a Ctrl-Z is rare: on DOS and Windows it ends the input
            out = out.replace(b"\x1a", b"Z")
        return bytes(out[:length])

    def command(self):
        """A probe command that every command processor runs alike, and
        the lines it reads."""
        rng = self.rng
        lines = rng.choice((0, 0, 1, 1, 2))
        words = [str(lines)] + ["".join(rng.choice(WORD_CHARACTERS) for _ in range(rng.randint(1, 8)))
                                for _ in range(rng.randint(0, 5))]
        if rng.random() < 0.1:
            words.append(rng.choice(("exit", "EXIT", "tern")))
        text = " " * rng.randint(0, 2) + "probe"
        for word in words:
            text += " " * rng.randint(1, 3) + word
        text = (text + " " * rng.randint(0, 2))[:COMMAND_ROOM]
        return text.encode(), lines

    def command_line(self):
        """A line of commands; what follows its last `;`, an empty command
        or a NUL is hostile, since it is never run."""
        rng = self.rng
        line = bytearray()
        for _ in range(rng.randint(1, 3)):
            text, lines = self.command()
            line += text
            if rng.random() < 0.1:
                line += b"\0" + self.hostile(self.length())
            if rng.random() < 0.15:  # the last command without its `;` does not run
                return bytes(line + self.hostile(self.length()))
            line += b";"
            self.owed += lines
        choice = rng.random()
        if choice < 0.15:
            line += b";" + self.hostile(self.length(), allow=b";")  # an empty command ends the line
        elif choice < 0.5:
            line += self.hostile(self.length())
        return bytes(line)

    def line(self):
        """The next line, without its line end.  A form feed at its start
        is a page mark in a file, but part of the line in a pipe, and a
        carriage return there is dropped on DOS only: a line that runs a
        command begins with neither."""
        rng = self.rng
        mark = rng.choice((b"\f", b"\r", b"\r\f", b"\f\r")) if rng.random() < 0.1 else b""
        if self.owed:  # a line that a probe reads: anything goes in it
            self.owed -= 1
            return mark + self.hostile(self.length(), allow=b";;;")
        kind = rng.random()
        if kind < 0.4:
            return self.command_line()
        line = self.other_line(kind)
        return line if b";" in line else mark + line

    def other_line(self, kind):
        rng = self.rng
        if kind < 0.55:
            return rng.choice(EXIT_LOOK_ALIKES)
        if kind < 0.65:
            return rng.choice((b"", b";", b";;", b"   ", b" ;", b";;;;"))
        return self.hostile(self.length())

    def line_end(self):
        rng = self.rng
        return rng.choices((b"\n", b"\r\n", b"\r\r\n"), (70, 16, 3))[0]


def script(seed, number):
    """Script Number of Seed, as bytes."""
    rng = random.Random(f"{seed}:{number}")
    made = Script(rng)
    for _ in range(rng.randint(1, 10)):
        made.data += made.line() + made.line_end()
    while made.owed:
        made.data += made.line() + made.line_end()
    ending = rng.random()
    if ending < 0.3:
        made.data += b"exit\n"
    elif ending < 0.45:
        made.data += made.line()  # a last line without a line end
    return bytes(made.data)
