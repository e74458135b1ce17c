#!/bin/sh
# The DOS build: the unit tests of the runtime's pure parts on the host,
# then TERN.EXE and its test programs built and run by ctest in build/dos
# (DOSBox, headless).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/linux-amd64 >/dev/null
cmake --build build/linux-amd64 -j "$jobs" --target dos_runtime_tests >/dev/null
(cd build/linux-amd64 && ctest --output-on-failure -R '^dos_runtime$')

cmake -S . -B build/dos -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/dos.cmake \
      -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build/dos -j "$jobs"
(cd build/dos && ctest --output-on-failure -j "$jobs")
