#!/bin/sh
# Hardening: the sanitizer builds (AddressSanitizer and UndefinedBehavior-
# Sanitizer) with their unit, end-to-end and fault-injection tests, and on
# x86_64 (clang) the short fuzz runs; a few end-to-end cases under
# valgrind's memcheck; the stress runs.  Each stops at its first report.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
. scripts/lib.sh

echo "-- sanitizer build: unit, end-to-end, injection and fuzz tests"
configure linux-amd64 build/sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTERN_SANITIZE=address,undefined -DTERN_BUILD_FUZZERS=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
(cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")

echo "-- sanitizer build of i386 (gcc): unit, end-to-end and injection tests"
configure linux-i386 build/sanitize-i386 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERN_SANITIZE=address,undefined >/dev/null
cmake --build build/sanitize-i386 -j "$jobs"
(cd build/sanitize-i386 && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")

echo "-- end-to-end cases under valgrind memcheck"
configure linux-amd64 build/linux-amd64 >/dev/null
cmake --build build/linux-amd64 -j "$jobs"
python3 tests/e2e/run.py --system linux --program build/linux-amd64/tern --cases tests/e2e/cases.txt \
    --launcher valgrind --launcher=-q --launcher=--error-exitcode=99 \
    --launcher=--leak-check=full --launcher=--errors-for-leak-kinds=definite,indirect \
    exit-after-two-command-lines end-of-input-after-commands a-nul-cuts-the-command \
    lines-longer-than-a-chunk-are-dispatched-whole arguments-are-joined-with-one-blank-each \
    page-mark-after-a-line-end-is-dropped-from-a-file standard-output-closed \
    standard-input-that-cannot-be-read

echo "-- stress"
python3 tests/stress/stress.py --program build/linux-amd64/tern --tally build/linux-amd64/tests/tern_tally
