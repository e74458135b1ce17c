#!/usr/bin/env python3
"""Checks that a Windows program is a 32-bit console program whose imports
are msvcrt.dll and Windows system DLLs only: no DLL of the toolchain (its
C++, gcc or threads runtime) and no other C library may be needed.

    imports.py --objdump PATH PROGRAM
"""
import argparse
import os
import re
import subprocess
import sys

C_LIBRARY = "msvcrt.dll"
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "ntdll.dll"}


def problems(headers):
    """What is wrong with a program whose `objdump -p` text is Headers."""
    found = []
    if not re.search(r"^Magic\s+010b\s+\(PE32\)", headers, re.M):
        found.append("not a 32-bit (PE32) program")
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
    parser.add_argument("program")
    options = parser.parse_args()
    # objdump's words, which a translated locale would change.
    headers = subprocess.run([options.objdump, "-p", options.program], check=True,
                             capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout
    found = problems(headers)
    for problem in found:
        print(f"FAIL {options.program}: {problem}")
    if not found:
        print(f"ok   {options.program}: " + ", ".join(sorted(set(re.findall(r"DLL Name: (\S+)", headers)))))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
