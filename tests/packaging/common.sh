# Set-up and helpers shared by the package checks; sourced, after `here`
# is set to this folder.  Each check names what failed and moves on, so
# one run shows every fault; `finish` gives the status.

top=$(cd "$here/../.." && pwd)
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

# Ends the check with its verdict.
finish() {  # name of the check
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures failure(s)" >&2
    exit 1
  fi
  echo "$1: passed"
}
