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
    # Found as the compiler finds them: through the include directories too.
    ("shell/a.cpp", '#include "startup/termination.hpp"\n', "higher layer startup/"),
    ("shell/a.cpp", "#include <startup/faults.hpp>\n", "higher layer startup/"),
    ("text/a.cpp", "#include <shell/tern.hpp>\n", "higher layer shell/"),
    ("shell/a.cpp", '#include "heap.hpp"\n', "the runtime"),
    ("dos-runtime/libc/a.cpp", "#include <text/ustrings.hpp>\n", "the runtime"),
    ("shell/a.cpp", '#include "tern.hpp"\n#include <text/text_io.hpp>\n', None),
    # The C library: the system's, found nowhere here, or the DOS build's.
    ("text/a.cpp", "#include <stdio.h>\n#include <sys/stat.h>\n", None),
    ("text/a.cpp", '#include "stdio.h"\n', None),
    # What the check cannot follow.
    ("shell/a.cpp", '#include "startup/gone.hpp"\n', "names startup/"),
    ("shell/a.cpp", "#include <../startup/gone.hpp>\n", "names startup/"),
    ("text/a.cpp", "#include HEADER\n", "cannot follow"),
]
# The runtime's files: a file and its header are one unit, and the units
# include one another without a circle.  (files and their text, words)
UNIT_CASES = [
    ({"dos-runtime/runtime/a.cpp": '#include "a.hpp"\n#include "heap.hpp"\n',
      "dos-runtime/runtime/a.hpp": ""}, None),
    ({"dos-runtime/runtime/a.cpp": '#include "heap.hpp"\n',
      "dos-runtime/runtime/heap.cpp": '#include "heap.hpp"\n#include "a.hpp"\n',
      "dos-runtime/runtime/a.hpp": ""}, "a -> heap -> a"),
    ({"dos-runtime/libc/b.cpp": '#include "c.hpp"\n',
      "dos-runtime/libc/c.hpp": '#include "b.hpp"\n', "dos-runtime/libc/b.hpp": ""},
     "b -> c -> b"),
]
HEADERS = ["base/errors.hpp", "text/text_io.hpp", "text/ustrings.hpp", "shell/tern.hpp",
           "startup/termination.hpp", "startup/faults.hpp", "dos-runtime/include/stdio.h",
           "dos-runtime/runtime/heap.hpp"]
# The include directories as the build gives them.
INCLUDE_DIRS = [".", "dos-runtime/include", "dos-runtime/runtime"]


def run(files):
    with tempfile.TemporaryDirectory() as top:
        for path in HEADERS + list(files):
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w") as f:
                f.write(files.get(path, ""))
        include = [f"-I{folder}" for folder in INCLUDE_DIRS]
        done = subprocess.run([sys.executable, CHECK, *include, top],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    cases = [({name: text}, wanted) for name, text, wanted in CASES] + UNIT_CASES
    for files, wanted in cases:
        status, report = run(files)
        good = status == 0 if wanted is None else status == 1 and wanted in report
        if not good:
            failed += 1
            print(f"FAIL {files!r}: status {status}, report:\n{report}")
    print(f"layer check: {len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
