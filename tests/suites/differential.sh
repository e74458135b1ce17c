#!/bin/sh
# The differential test, a short run of fixed seed: random scripts fed to
# the Linux program, to the 32-bit and the 64-bit tern.exe under wine and
# to TERN.EXE under DOSBox, their runs compared after the differences the
# README lists (tests/differential/).  A long run is by hand:
#     tests/differential/differential.py --scripts 20000 --seed S
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
. scripts/lib.sh

configure linux-amd64 build/linux-amd64 >/dev/null
cmake --build build/linux-amd64 -j "$jobs" --target tern probe >/dev/null
for build in win32 win64; do
  configure "$build" "build/$build" >/dev/null
  cmake --build "build/$build" -j "$jobs" --target tern probe feed >/dev/null
done
configure dos build/dos >/dev/null
cmake --build build/dos -j "$jobs" --target tern testrun probe >/dev/null

python3 tests/differential/differential.py --scripts 300 --seed 1 --jobs 4
