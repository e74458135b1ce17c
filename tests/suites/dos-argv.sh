#!/bin/sh
# The DOS argument vector: its host unit tests, then a check that its
# sources compile the way the DOS build compiles them (32-bit i386 code,
# freestanding, no exceptions or RTTI).
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build/dos-argv"
cmake -S "$top/platform/dos/tests/argv" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
(cd "$build" && ctest --output-on-failure)

for source in argv.cpp argv_dos.cpp; do
  g++ -m32 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-pie \
      -std=c++17 -O2 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror \
      -c "$top/platform/dos/libc/$source" -o "$build/${source%.cpp}.o"
done
echo "dos-argv: passed"
