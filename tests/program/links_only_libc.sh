#!/bin/sh
# The program needs the C library alone: libc.so.6, and on the processors
# whose stack protector reads its guard from the dynamic loader (arm64,
# armhf, riscv64) the loader itself, which is part of the C library.
set -eu
# readelf's words, which a translated locale would change.
export LC_ALL=C
interpreter=$(readelf -l "$1" | sed -n 's/.*program interpreter: .*\/\([^]/]*\)\]$/\1/p')
needed=$(readelf -d "$1" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | grep -vxF "${interpreter:-none}" || true)
[ "$needed" = libc.so.6 ] || { echo "$1 needs: $needed" >&2; exit 1; }
