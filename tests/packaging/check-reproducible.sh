#!/bin/sh
# Builds every package a second time and compares it with dist/ byte for
# byte; where a file differs, diffoscope says how.  The second build runs
# from the source archive in dist/, unpacked into another folder, and
# changes every condition a builder might bring (the first build is
# scripts/package run in this checkout, as packaging.sh runs it):
#   folder     this checkout / a temporary folder of another length
#   checkout   a git checkout / an unpacked archive inside another
#              repository that tracks it (whose sources are not tern's)
#   epoch      from the last commit / given as SOURCE_DATE_EPOCH (the same)
#   umask      the caller's / 0002 (user-private groups)
#   time zone  the caller's / Pacific/Kiritimati (UTC+14)
#   locale     the caller's / C.UTF-8, with LANG and LC_ALL unset
#   user       the caller / nobody (when the caller is root)
#   jobs       one per CPU / one, and some minutes later
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

archive=$top/dist/tern-$version.tar.gz
[ -f "$top/dist/SHA256SUMS" ] && [ -f "$archive" ] || {
  fail "no dist/SHA256SUMS or $archive: run scripts/package first"
  finish "reproducible packages"
}

# The epoch the first build took from its checkout; without a checkout,
# both take it from debian/changelog.
epoch=""
if [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$top" && pwd -P)" ]; then
  epoch=$(git -C "$top" log -1 --format=%ct)
fi

other=$work/a/much/longer/folder
mkdir -p "$other" && tar -xzf "$archive" -C "$other" || fail "$archive does not unpack"
tree=$other/tern-$version
git init -q "$work/a" && git -C "$work/a" add . &&
    git -C "$work/a" -c user.name=other -c user.email=other@invalid commit -qm other ||
    fail "no repository around the second tree"
chmod -R a+rX "$work"
as_user=""
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  chown -R nobody "$work/a"
  as_user="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups"
fi
(
  umask 0002
  unset LANG LC_ALL LANGUAGE
  export LC_CTYPE=C.UTF-8 TZ=Pacific/Kiritimati HOME="$tree"
  [ -n "$epoch" ] && export SOURCE_DATE_EPOCH="$epoch"
  cd "$tree" && $as_user scripts/package -j 1
) >"$work/second.log" 2>&1 || {
  fail "the second build failed: $(tail -n 20 "$work/second.log")"
  finish "reproducible packages"
}

# The table of both builds' sums.
printf '%-32s %-64s %-64s %s\n' artefact "first build" "second build" verdict
while read -r sum name; do
  again=$(sha256sum "$tree/dist/$name" 2>/dev/null | cut -c1-64)
  verdict=same
  if [ "$again" != "$sum" ]; then
    verdict=DIFFERS
    fail "$name differs between the two builds"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$top/dist/$name" "$tree/dist/$name" 2>&1 | head -n 60 >&2
    fi
  fi
  printf '%-32s %-64s %-64s %s\n' "$name" "$sum" "${again:-missing}" "$verdict"
done <"$top/dist/SHA256SUMS"
cmp -s "$top/dist/SHA256SUMS" "$tree/dist/SHA256SUMS" || fail "SHA256SUMS differs"
finish "reproducible packages"
