#!/bin/sh
# Checks the Debian source package in dist/ and what scripts/package's
# dpkg-buildpackage runs made of it (build/package-debian): the .dsc
# unpacks with dpkg-source into the very files of the source archive,
# which is its original archive byte for byte; the builds of the
# architectures whose programs this machine runs ran their tests, and
# every other build says it left them out; lintian on the upload; and the
# autopkgtest tests of debian/tests/control, from the unpacked source
# package, against the installed amd64 program.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

release=$version-1
built=$top/build/package-debian
dsc=$top/dist/tern_$release.dsc
[ -f "$dsc" ] && [ -d "$built" ] ||
    { fail "no $dsc or $built: run scripts/package first"; finish "Debian source package"; }
cmp -s "$top/dist/tern_$version.orig.tar.gz" "$top/dist/tern-$version.tar.gz" ||
    fail "tern_$version.orig.tar.gz is not the source archive tern-$version.tar.gz"
(cd "$work" && dpkg-source --no-check -x "$dsc" unpacked) >"$work/source.log" 2>&1 ||
    fail "dpkg-source cannot unpack $dsc: $(cat "$work/source.log")"
mkdir "$work/archive" && tar -xzf "$top/dist/tern-$version.tar.gz" -C "$work/archive"
# (.pc is dpkg-source's record of the patches applied: none.)
diff -r -x .pc "$work/archive/tern-$version" "$work/unpacked" >"$work/differences" ||
    fail "$dsc unpacks into other files than the source archive: $(head -n 20 "$work/differences")"

# Which builds ran the tests: those whose programs run here.
for arch in amd64 i386 arm64 armhf riscv64 ppc64el s390x; do
  log=$built/$arch.log
  [ -f "$log" ] || { fail "no $log"; continue; }
  if grep -q '^set(TERN_QEMU ' "$top/cmake/toolchains/linux-$arch.cmake" 2>/dev/null; then
    grep -q -- "-DTERN_BUILD_TESTS=OFF" "$log" || fail "the $arch build does not leave its tests out"
  else
    grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$log" ||
        fail "the $arch build ran no tests or failed one: $(grep -E 'tests passed|tests failed' "$log")"
  fi
done
# The upload of the source package with the amd64 packages (check-debian.sh
# runs lintian on every architecture's packages).
check_lintian "$built/tern_${release}_amd64.changes"

# Each test of debian/tests/control, with the installed program first on
# PATH.
dpkg-deb -x "$top/dist/tern_${release}_amd64.deb" "$work/root" || fail "the amd64 package does not unpack"
tests=$(sed -n 's/^Tests: *//p' "$work/unpacked/debian/tests/control")
[ -n "$tests" ] || fail "debian/tests/control names no test"
for test in $tests; do
  (cd "$work/unpacked" && PATH="$work/root/usr/bin:$PATH" sh "debian/tests/$test") >"$work/test.log" 2>&1 ||
      fail "autopkgtest $test failed: $(tail -n 20 "$work/test.log")"
  echo "autopkgtest $test: $(tail -n 1 "$work/test.log")"
done
finish "Debian source package"
