#!/usr/bin/env python3
"""Checks that a Windows program is a console program of the build's width
(32-bit PE32 for i386, 64-bit PE32+ for x86-64) whose imports are
msvcrt.dll and Windows system DLLs only: no DLL of the toolchain (its
C++, gcc or threads runtime) and no other C library may be needed.

    imports.py --objdump PATH [--bits 32|64] PROGRAM
"""
import argparse
import os
import re
import subprocess
import sys

C_LIBRARY = "msvcrt.dll"
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "ntdll.dll"}
# The optional header's magic and the object format of each width.
WIDTHS = {32: (r"010b\s+\(PE32\)", "pei-i386"), 64: (r"020b\s+\(PE32\+\)", "pei-x86-64")}


def problems(headers, bits=32):
    """What is wrong with a program of Bits whose `objdump -p` text is Headers."""
    found = []
    magic, file_format = WIDTHS[bits]
    if not re.search(r"^Magic\s+" + magic + r"$", headers, re.M) or \
            not re.search(r"file format " + re.escape(file_format) + r"$", headers, re.M):
        found.append(f"not a {bits}-bit ({file_format}) program")
    if not re.search(r"^Subsystem\s+00000003\s+\(Windows CUI\)", headers, re.M):
        found.append("not a console program")
    dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    if C_LIBRARY not in dlls:
        found.append(f"does not import {C_LIBRARY}")
    for name in sorted(dlls - SYSTEM_DLLS - {C_LIBRARY}):
        found.append(f"imports {name}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--bits", type=int, choices=sorted(WIDTHS), default=32)
    parser.add_argument("program")
    options = parser.parse_args()
    # objdump's words, which a translated locale would change.
    headers = subprocess.run([options.objdump, "-p", options.program], check=True,
                             capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout
    found = problems(headers, options.bits)
    for problem in found:
        print(f"FAIL {options.program}: {problem}")
    if not found:
        print(f"ok   {options.program}: " + ", ".join(sorted(set(re.findall(r"DLL Name: (\S+)", headers)))))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
