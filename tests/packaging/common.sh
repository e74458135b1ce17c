# Set-up and helpers shared by the package checks; sourced, after `here`
# is set to this folder.  Each check names what failed and moves on, so
# one run shows every fault; `finish` gives the status.

top=$(cd "$here/../.." && pwd)
# The checks read what tools say (dpkg-deb, readelf, lintian, groff) in
# the C locale's words, whatever the caller's locale.
export LC_ALL=C
unset LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(tern VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
failures=0

# Records a failure with its reason.
fail() {  # message
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Compares a file with the bytes printf makes of a format.
expect_bytes() {  # what, file, printf format
  printf "$3" >"$2.expected"
  cmp -s "$2" "$2.expected" || {
    fail "$1: got '$(od -An -c "$2" | tr -s ' \n' ' ' | head -c 200)', want '$(od -An -c "$2.expected" | tr -s ' \n' ' ')'"
  }
}

# True when every line of the file ends in CR LF.
all_crlf() {  # file
  [ -s "$1" ] && ! LC_ALL=C grep -q "$(printf '[^\r]$')" "$1" &&
      ! LC_ALL=C grep -qx '' "$1" && [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]
}

# The rendered manual's footer names this version, as its title line says.
check_manual_version() {  # the rendered page
  tr -d '\r' <"$1" | grep -Eq "^tern $version +[0-9]{4}-[0-9]{2}-[0-9]{2} +TERN\(1\)\$" ||
      fail "$1: its footer does not name tern $version: $(tr -d '\r' <"$1" | grep 'TERN(1)$' | tail -n 1)"
}

# A Linux program as Debian hardens it: hardening-check finds it position
# independent, stack protected, with read-only relocations bound at start,
# and without the compilers' .comment section.  Three of its lines cannot
# say yes here, and each may say only why: the program has no call that
# fortifying could check (memcpy, read and recv into blocks of run-time
# size, memset of structures by their own size); no function has a frame big
# enough for stack clash probes; and the C library's start files carry no
# control-flow marking, so no program linked with them can.  Every line not "yes" is printed.
check_hardening() {  # program, its name in the lines printed
  if ! command -v hardening-check >/dev/null; then
    echo "hardening-check (devscripts) not installed: $1 not checked"
    return
  fi
  hardening-check -v "$1" >"$work/hardening" 2>/dev/null
  for want in "Position Independent Executable: yes" "Stack protected: yes" \
              "Read-only relocations: yes" "Immediate binding: yes"; do
    grep -qx " $want" "$work/hardening" || fail "$1: hardening-check does not say $want"
  done
  grep -qx ' Fortify Source functions: \(yes\|no, only unprotected functions found!\)' "$work/hardening" ||
      fail "$1: fortified functions: $(grep Fortify "$work/hardening")"
  grep '^	unprotected:' "$work/hardening" | grep -Evx '	unprotected: (memcpy|memset|read|recv)' | grep -q . &&
      fail "$1: unprotected calls beside memcpy, memset, read and recv: $(grep unprotected "$work/hardening" | tr -d '\t' | tr '\n' ' ')"
  grep -Eq '^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)$' \
      "$work/hardening" || fail "$1: $(grep 'Stack clash' "$work/hardening")"
  grep -Eq '^ Control flow integrity: (yes|no, not found!)$' "$work/hardening" ||
      fail "$1: $(grep 'Control flow' "$work/hardening")"
  readelf -S "$1" | grep -q '\.comment' && fail "$1: still has a .comment section"
  grep -v 'yes$' "$work/hardening" | grep -v ':$' | tr -d '\t' | sed "s|^ *|hardening-check $2: |"
}

# The package of debug symbols of a program: the debug information found
# by the program's build ID, where gdb looks for it.
check_debug_symbols() {  # the unpacked program, the dbgsym package
  id=$(readelf -n "$1" 2>/dev/null | sed -n 's/^ *Build ID: *//p')
  [ -n "$id" ] || { fail "$1 has no build ID"; return; }
  debug=usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
  rm -rf "$work/dbgsym" && dpkg-deb -x "$2" "$work/dbgsym" || { fail "$2 does not unpack"; return; }
  readelf -S "$work/dbgsym/$debug" 2>/dev/null | grep -q '\.debug_info' ||
      fail "$2 holds no debug information in $debug"
  [ "$(dpkg-deb --field "$2" Build-Ids)" = "$id" ] || fail "$2: Build-Ids is not $id"
}

# Lintian, when it is there, with the tags of every level: an error or a
# warning fails; the rest, and what the package's overrides hide (each
# with its reason in the override file), are printed.
check_lintian() {  # packages or a .changes file
  command -v lintian >/dev/null || { echo "lintian not installed: not run on $*"; return; }
  lintian --fail-on none --pedantic --display-info --show-overrides "$@" >"$work/lintian" 2>&1 ||
      fail "$*: lintian failed: $(cat "$work/lintian")"
  grep -E '^[EW]: ' "$work/lintian" >"$work/lintian.faults" &&
      fail "$*: lintian: $(cat "$work/lintian.faults")"
  grep -E '^[IPO]: ' "$work/lintian" | sed 's/^/lintian: /'
}

# Ends the check with its verdict.
finish() {  # name of the check
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures failure(s)" >&2
    exit 1
  fi
  echo "$1: passed"
}
