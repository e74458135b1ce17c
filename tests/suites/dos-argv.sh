#!/bin/sh
# The DOS argument vector: its host unit tests; a check that its sources
# compile the way the DOS build compiles them (32-bit i386 code,
# freestanding, no exceptions or RTTI); and a run under DOSBox of a small
# real-mode .COM program built from the same sources, against real files.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
libc="$top/platform/dos/libc"
com="$top/platform/dos/tests/argv_com"
build="$top/build/dos-argv"
cmake -S "$top/platform/dos/tests/argv" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
(cd "$build" && ctest --output-on-failure)

flags="-march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pie -fno-stack-protector
       -fno-asynchronous-unwind-tables -std=c++17 -Os -Wall -Wextra -Wpedantic -Wshadow
       -Wconversion -Wno-sign-conversion -Werror -I$libc"
for source in argv argv_dos; do
  g++ -m32 $flags -c "$libc/$source.cpp" -o "$build/$source.o"
done

# The .COM program: g++ -m16 code runs in real mode inside one segment.
for source in "$libc/argv.cpp" "$libc/argv_dos.cpp" "$com/argv_com.cpp"; do
  g++ -m16 $flags -c "$source" -o "$build/com-$(basename "$source" .cpp).o"
done
disk="$build/disk"
rm -rf "$disk" && mkdir -p "$disk"
ld -m elf_i386 -nostdlib -T "$com/argv_com.ld" -o "$disk/ARGVCOM.COM" "$build"/com-*.o
python3 "$com/run_cases.py" "$disk"
echo "dos-argv: passed"
