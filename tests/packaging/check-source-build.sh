#!/bin/sh
# A build from the sources where GoogleTest is missing: the tests are off,
# configure says so, and the program is built; asking for the tests then
# fails and names what is missing.  `cmake --install` of that build to a
# prefix puts the program and its manual there and nothing else: none of
# the files that only the Debian package carries.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
. "$top/scripts/lib.sh"

missing=$work/no-googletest
configure linux-amd64 "$work/plain" -DTERN_GOOGLETEST_SOURCES="$missing" >"$work/plain.log" 2>&1 ||
    fail "configure without GoogleTest failed: $(tail -n 5 "$work/plain.log")"
grep -q "no GoogleTest sources in $missing .*: the tests are off" "$work/plain.log" ||
    fail "configure without GoogleTest does not say the tests are off"
grep -qx 'TERN_BUILD_TESTS:BOOL=OFF' "$work/plain/CMakeCache.txt" || fail "the tests are not off"
cmake --build "$work/plain" -j "$jobs" >"$work/build.log" 2>&1 && [ -x "$work/plain/tern" ] ||
    fail "the program does not build without GoogleTest: $(tail -n 5 "$work/build.log")"

# The install tree: every file and link, with its mode.
cmake --install "$work/plain" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
(cd "$work/prefix" && find . ! -type d -printf '%M %P\n' | sort) >"$work/installed"
printf '%s\n' "-rw-r--r-- share/man/man1/tern.1.gz" "-rwxr-xr-x bin/tern" | sort >"$work/installed.expected"
cmp -s "$work/installed" "$work/installed.expected" ||
    fail "cmake --install puts $(tr '\n' ',' <"$work/installed") there, want $(tr '\n' ',' <"$work/installed.expected")"
gzip -dc "$work/prefix/share/man/man1/tern.1.gz" 2>/dev/null | cmp -s - "$work/plain/packaging/tern.1" ||
    fail "the installed manual is not the page the build configured"

configure linux-amd64 "$work/tests" -DTERN_GOOGLETEST_SOURCES="$missing" -DTERN_BUILD_TESTS=ON \
    >"$work/tests.log" 2>&1 && fail "configure with the tests on and no GoogleTest succeeded"
grep -q "the tests need GoogleTest's sources in $missing" "$work/tests.log" ||
    fail "configure with the tests on does not name GoogleTest: $(tail -n 5 "$work/tests.log")"
finish "source build without GoogleTest"
