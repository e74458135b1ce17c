#!/bin/sh
# Builds the Debian source package as Debian does: the source archive in
# dist/ as the original archive, debian/ from it, dpkg-buildpackage with
# the tests.  Then lintian on the whole upload; the program hardened, its
# debug symbols in tern-dbgsym; the installed manual's version; and the
# autopkgtest tests of debian/tests/control run against the installed
# program.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
. "$top/scripts/lib.sh"

archive=$top/dist/tern-$version.tar.gz
[ -f "$archive" ] || { fail "no $archive: run scripts/package first"; finish "Debian source package"; }
if ! command -v dpkg-buildpackage >/dev/null || ! command -v dh >/dev/null; then
  fail "dpkg-buildpackage or debhelper missing: run scripts/install-deps"
  finish "Debian source package"
fi
arch=$(dpkg --print-architecture)
upstream=$(cd "$top" && dpkg-parsechangelog -S Version)
# Some end-to-end cases run the program as another user.
chmod 755 "$work"
cp "$archive" "$work/tern_$version.orig.tar.gz"
tar -xzf "$archive" -C "$work"
(cd "$work/tern-$version" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc) \
    >"$work/build.log" 2>&1 ||
    { fail "dpkg-buildpackage failed: $(tail -n 30 "$work/build.log")"; finish "Debian source package"; }
grep -E '^[0-9]+% tests passed' "$work/build.log" || fail "the Debian build ran no tests"

check_lintian "$work/tern_${upstream}_$arch.changes"

deb=$work/tern_${upstream}_$arch.deb
dbgsym=$work/tern-dbgsym_${upstream}_$arch.deb
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "$deb does not unpack"
check_hardening "$root/usr/bin/tern" "Debian build, $arch"
gzip -dc "$root/usr/share/man/man1/tern.1.gz" | groff -t -man -Tascii -P-c -P-b -P-u -rLL=78n >"$work/page"
check_manual_version "$work/page"

check_debug_symbols "$root/usr/bin/tern" "$dbgsym"

# Each test of debian/tests/control, from the source tree, with the
# installed program first on PATH.
tests=$(sed -n 's/^Tests: *//p' "$work/tern-$version/debian/tests/control")
[ -n "$tests" ] || fail "debian/tests/control names no test"
for test in $tests; do
  (cd "$work/tern-$version" && PATH="$root/usr/bin:$PATH" sh "debian/tests/$test") >"$work/test.log" 2>&1 ||
      fail "autopkgtest $test failed: $(tail -n 20 "$work/test.log")"
  echo "autopkgtest $test: $(tail -n 1 "$work/test.log")"
done
finish "Debian source package"
