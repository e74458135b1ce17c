#!/usr/bin/env python3
"""The layer check on small trees: each row is a file and what the check
must say of it.  Run with no arguments; exit status 1 on a failure."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# (file, text, words the report must hold, or None when the tree is sound)
CASES = [
    ("text/a.cpp", '#include "../base/errors.hpp"\n', None),
    ("startup/a.cpp", '#include "../shell/tern.hpp"\n#if defined(TERN_SYSTEM_DOS)\n#endif\n', None),
    ("text/a.cpp", '#include "../startup/termination.hpp"\n', "higher layer startup/"),
    ("base/a.cpp", '#include "../text/text_io.hpp"\n', "higher layer text/"),
    ("shell/a.cpp", "#if defined(_WIN32)\n#endif\n", "tests _WIN32"),
    ("text/a.cpp", "#ifdef TERN_SYSTEM_LINUX\n#endif\n", "tests TERN_SYSTEM_LINUX"),
    ("text/a.cpp", "#if !defined(TERN_SYSTEM_DOS) && X\n#endif\n", "tests TERN_SYSTEM_DOS"),
    ("dos-runtime/libc/a.cpp", '#include "../../text/ustrings.hpp"\n', "the runtime"),
]
HEADERS = ["base/errors.hpp", "text/text_io.hpp", "text/ustrings.hpp", "shell/tern.hpp",
           "startup/termination.hpp"]


def run(name, text):
    with tempfile.TemporaryDirectory() as top:
        for path in HEADERS + [name]:
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w") as f:
                f.write(text if path == name else "")
        done = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    for name, text, wanted in CASES:
        status, report = run(name, text)
        good = status == 0 if wanted is None else status == 1 and wanted in report
        if not good:
            failed += 1
            print(f"FAIL {name} {text!r}: status {status}, report:\n{report}")
    print(f"layer check: {len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
