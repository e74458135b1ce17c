#!/bin/sh
# Checks the manual page as a build configures it: it renders at the width
# of an 80-column terminal without a single warning from groff or man, its
# footer names the version, and it names every error kind that the program
# can report.  The page installed by each package is read by
# check-debian.sh, the zips' MANUAL.TXT by check-zips.sh.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# The page as the build configures it, with the version in its title
# line, as the amd64 package installs it.
deb=$top/dist/tern_${version}-1_amd64.deb
[ -f "$deb" ] || { fail "no $deb: run scripts/package first"; finish "manual page"; }
page=$work/tern.1
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/tern.1.gz | gzip -dc >"$page" ||
    fail "$deb holds no manual page"
grep -q '@[A-Z_]*@' "$page" && fail "$page: a variable is left unset: $(grep -o '@[A-Z_]*@' "$page")"

groff -ww -t -man -Tutf8 -rLL=78n -z "$page" >"$work/groff" 2>&1
[ -s "$work/groff" ] && fail "groff warns: $(cat "$work/groff")"
if command -v man >/dev/null; then
  MANWIDTH=80 man --warnings=w -l "$page" >"$work/text" 2>"$work/man"
  [ -s "$work/man" ] && fail "man warns: $(cat "$work/man")"
  grep -q '^SYNOPSIS' "$work/text" || fail "man rendered no SYNOPSIS"
  check_manual_version "$work/text"
fi

# The names come from the table of error kinds that the report prints.
names=$(sed -n 's/^ *X([A-Za-z_]*, "\([A-Z_]*_ERROR\)",.*/\1/p' "$top/base/errors.hpp" | sort -u)
[ -n "$names" ] || fail "no error names found in base/errors.hpp"
for name in $names; do
  grep -q "^\.B $name\$" "$top/doc/tern.1" || fail "the manual does not describe $name"
done
finish "manual page"
