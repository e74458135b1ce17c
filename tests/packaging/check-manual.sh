#!/bin/sh
# Checks the manual page: it renders at the width of an 80-column terminal
# without a single warning from groff or man, and it names every error
# kind that the program can report.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

page=$work/tern.1
sed 's/@TERN_VERSION@/0.0.0/' "$top/doc/tern.1" >"$page"

groff -ww -t -man -Tutf8 -rLL=78n -z "$page" >"$work/groff" 2>&1
[ -s "$work/groff" ] && fail "groff warns: $(cat "$work/groff")"
if command -v man >/dev/null; then
  MANWIDTH=80 man --warnings=w -l "$page" >"$work/text" 2>"$work/man"
  [ -s "$work/man" ] && fail "man warns: $(cat "$work/man")"
  grep -q '^SYNOPSIS' "$work/text" || fail "man rendered no SYNOPSIS"
fi

# The names come from the report's own table of names.
names=$(grep -o '"[A-Z_]*_ERROR"' "$top/startup/termination.cpp" | tr -d '"' | sort -u)
[ -n "$names" ] || fail "no error names found in startup/termination.cpp"
for name in $names; do
  grep -q "^\.B $name\$" "$top/doc/tern.1" || fail "the manual does not describe $name"
done
finish "manual page"
