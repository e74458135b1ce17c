#!/bin/sh
# Builds every package twice more and compares all three with each other
# byte for byte; where a file differs, diffoscope says how.  The first
# build is scripts/package run in this checkout, as packaging.sh runs it.
# Both others run from the source archive in dist/, unpacked, with no
# SOURCE_DATE_EPOCH given: the sources alone carry it.
#   tarball           the unpacked archive in a folder of another length,
#                     otherwise as the caller builds
#   other conditions  the unpacked archive inside another repository that
#                     tracks it (whose sources are not tern's), and every
#                     condition a builder might bring changed:
#     locale     French (fr_FR.UTF-8, the tools' messages translated),
#                with LC_ALL unset
#     umask      0002 (user-private groups)
#     time zone  Pacific/Kiritimati (UTC+14)
#     user       nobody (when the caller is root)
#     jobs       one, and some minutes later
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

archive=$top/dist/tern-$version.tar.gz
[ -f "$top/dist/SHA256SUMS" ] && [ -f "$archive" ] || {
  fail "no dist/SHA256SUMS or $archive: run scripts/package first"
  finish "reproducible packages"
}
locale -a 2>/dev/null | grep -qx fr_FR.utf8 ||
    fail "the locale fr_FR.UTF-8 is not generated (scripts/install-deps does it)"

# Unpacks the source archive into a folder; answers the tree.
unpack() {  # folder
  mkdir -p "$1" && tar -xzf "$archive" -C "$1" || fail "$archive does not unpack"
  echo "$1/tern-$version"
}

tarball=$(unpack "$work/t")
(unset SOURCE_DATE_EPOCH; cd "$tarball" && scripts/package) >"$work/tarball.log" 2>&1 ||
    fail "the build from the source archive failed: $(tail -n 20 "$work/tarball.log")"

other=$(unpack "$work/a/much/longer/folder")
git init -q "$work/a" && git -C "$work/a" add . &&
    git -C "$work/a" -c user.name=other -c user.email=other@invalid commit -qm other ||
    fail "no repository around the third tree"
chmod -R a+rX "$work"
as_user=""
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  chown -R nobody "$work/a"
  as_user="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups"
fi
(
  umask 0002
  unset LC_ALL LANGUAGE SOURCE_DATE_EPOCH
  export LANG=fr_FR.UTF-8 TZ=Pacific/Kiritimati HOME="$other"
  cd "$other" && $as_user scripts/package -j 1
) >"$work/other.log" 2>&1 ||
    fail "the build under other conditions failed: $(tail -n 20 "$work/other.log")"

# The table of the three builds' sums.
printf '%-32s %-64s %-64s %-64s %s\n' artefact checkout tarball "other conditions" verdict
while read -r sum name; do
  verdict=same
  for tree in "$tarball" "$other"; do
    again=$(sha256sum "$tree/dist/$name" 2>/dev/null | cut -c1-64)
    [ "$tree" = "$tarball" ] && from_tarball=${again:-missing}
    [ "$again" = "$sum" ] && continue
    verdict=DIFFERS
    fail "$name differs between this checkout's build and the one in $tree"
    if command -v diffoscope >/dev/null && [ -f "$tree/dist/$name" ]; then
      diffoscope --text - "$top/dist/$name" "$tree/dist/$name" 2>&1 | head -n 60 >&2
    fi
  done
  printf '%-32s %-64s %-64s %-64s %s\n' "$name" "$sum" "$from_tarball" "${again:-missing}" "$verdict"
done <"$top/dist/SHA256SUMS"
for tree in "$tarball" "$other"; do
  cmp -s "$top/dist/SHA256SUMS" "$tree/dist/SHA256SUMS" || fail "SHA256SUMS of $tree differs"
done
finish "reproducible packages"
