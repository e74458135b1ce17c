#!/bin/sh
# The DOS build: TERN.EXE and its test programs on the project's own DOS
# runtime, run under DOSBox (headless); and the unit tests of the
# runtime's pure parts, on the host.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/linux-amd64 >/dev/null
cmake --build build/linux-amd64 -j "$jobs" --target dos_runtime_tests >/dev/null
build/linux-amd64/platform/dos/dos_runtime_tests --gtest_brief=1

cmake -S . -B build/dos -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/dos.cmake \
      -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build/dos -j "$jobs"
dos=build/dos/platform/dos
python3 tests/e2e/run_dos.py --program build/dos/TERN.EXE --testrun $dos/TESTRUN.EXE \
        --cases tests/e2e/cases.txt
python3 tests/e2e/run_dos.py --program $dos/FAULTS.EXE --testrun $dos/TESTRUN.EXE \
        --cases platform/dos/tests/faults.txt
python3 tests/e2e/run_dos.py --refusal --program build/dos/TERN.EXE
