#!/bin/sh
# The Windows console builds: cross-built with mingw-w64 for i686 into
# build/win32 and for x86_64 into build/win64, and the tests of each (unit,
# end-to-end, faults, imports) run under wine, 32-bit and 64-bit, in a
# prefix that the test run makes for itself.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
. scripts/lib.sh
for build in win32 win64; do
  echo "== $build"
  configure "$build" "build/$build" >/dev/null
  cmake --build "build/$build" -j "$jobs"
  (cd "build/$build" && ctest --output-on-failure -j "$jobs" --timeout 300)
done
