#!/bin/sh
# The Windows console build: cross-built with mingw-w64 for i686 into
# build/win32, and its tests (unit, end-to-end, faults, imports) run under
# wine in a prefix that the test run makes for itself.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
. scripts/lib.sh
configure win32 build/win32 >/dev/null
cmake --build build/win32 -j "$jobs"
cd build/win32
ctest --output-on-failure -j "$jobs" --timeout 300
