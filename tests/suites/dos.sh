#!/bin/sh
# The DOS build: the unit tests of the runtime's pure parts on the host,
# then TERN.EXE and its test programs built and run by ctest in build/dos
# (DOSBox, headless).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
. scripts/lib.sh

configure linux-amd64 build/linux-amd64 >/dev/null
cmake --build build/linux-amd64 -j "$jobs" --target dos_runtime_tests >/dev/null
(cd build/linux-amd64 && ctest --output-on-failure -R '^dos_runtime$')

configure dos build/dos >/dev/null
cmake --build build/dos -j "$jobs"
(cd build/dos && ctest --output-on-failure -j "$jobs")
