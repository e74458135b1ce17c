#!/usr/bin/env python3
"""check_leaf_stack.py on small objects built as the DOS build builds:
a leaf that skips the check passes, one that calls or takes a frame
beyond the room fails, and so does an object with no check at all.

    check_leaf_stack_test.py --cxx CXX --objdump OBJDUMP --layout LAYOUT.INC
"""
import argparse
import os
import subprocess
import sys
import tempfile

CHECKED = "int checked(int* p) { return *p * 3; }\n"
CASES = [
    # name, source, whether the check passes, what its report names
    ("leaf", "[[gnu::no_split_stack]] int leaf(int* p);\n"
             "int leaf(int* p) { return *p + 1; }\n" + CHECKED, True, None),
    ("caller", "int other(int*);\n[[gnu::no_split_stack]] int caller(int* p);\n"
               "int caller(int* p) { return other(p) + 1; }\n" + CHECKED, False, "caller"),
    ("frame", "[[gnu::no_split_stack]] int frame(int i);\n"
              "int frame(int i) { volatile char b[64]; b[i] = 1; return b[i + 1]; }\n" + CHECKED,
     False, "frame"),
    ("unchecked", "int plain(int* p) { return *p; }\n", False, None),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cxx", required=True)
    ap.add_argument("--objdump", required=True)
    ap.add_argument("--layout", required=True)
    opts = ap.parse_args()
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_leaf_stack.py")
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name, source, passes, named in CASES:
            cpp, obj = os.path.join(scratch, name + ".cpp"), os.path.join(scratch, name + ".o")
            with open(cpp, "w") as f:
                f.write(source)
            flags = ["-m32", "-march=i386", "-Os", "-ffreestanding", "-fno-pie", "-c"]
            if name != "unchecked":
                flags.append("-fsplit-stack")
            subprocess.run([opts.cxx, *flags, cpp, "-o", obj], check=True)
            got = subprocess.run([sys.executable, check, "--objdump", opts.objdump, "--layout",
                                  opts.layout, obj], capture_output=True, text=True)
            report = got.stdout + got.stderr
            ok = (got.returncode == 0) == passes and (named is None or f" {named}(" in report)
            if not ok:
                failures += 1
                print(f"{name}: status {got.returncode}, expected it to "
                      f"{'pass' if passes else 'fail'}\n{report}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
