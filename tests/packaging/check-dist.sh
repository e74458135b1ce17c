#!/bin/sh
# Checks what dist/ holds as a whole: SHA256SUMS names every other file
# there, once, with its right sum; the source archive unpacks into
# tern-VERSION/ with the licence and the top CMakeLists.txt, and nothing
# that a build makes.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

dist=$top/dist
if [ ! -f "$dist/SHA256SUMS" ]; then
  fail "no $dist/SHA256SUMS: run scripts/package first"
else
  (cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort) \
      >"$work/files"
  sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | LC_ALL=C sort >"$work/summed"
  cmp -s "$work/files" "$work/summed" ||
      fail "SHA256SUMS names $(tr '\n' ' ' <"$work/summed"), dist/ holds $(tr '\n' ' ' <"$work/files")"
  (cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) >"$work/sums" 2>&1 ||
      fail "SHA256SUMS does not match: $(cat "$work/sums")"
fi

archive=$dist/tern-$version.tar.gz
if [ ! -f "$archive" ]; then
  fail "no $archive: run scripts/package first"
else
  tar -tzf "$archive" >"$work/listing" || fail "$archive does not unpack"
  grep -v "^tern-$version/" "$work/listing" | grep -q . &&
      fail "$archive has files outside tern-$version/"
  for want in LICENSE CMakeLists.txt scripts/package scripts/lib.sh debian/copyright debian/control \
              debian/rules debian/changelog; do
    grep -qx "tern-$version/$want" "$work/listing" || fail "$archive holds no $want"
  done
  # Owned by root, with a builder's modes: read for all, written by the
  # owner, executed where the sources say so.
  tar -tvzf "$archive" >"$work/long-listing"
  awk '$2 != "0/0"' "$work/long-listing" | grep -q . && fail "$archive has files not owned by 0/0"
  awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/' "$work/long-listing" | grep -q . &&
      fail "$archive has other modes: $(awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/ { print $1, $6 }' "$work/long-listing" | head -n 3)"
  grep -q "^-rwxr-xr-x .* tern-$version/debian/rules\$" "$work/long-listing" ||
      fail "$archive: debian/rules is not executable"
  grep -Eq "^tern-$version/(build|dist)/" "$work/listing" &&
      fail "$archive holds what a build makes"
fi
finish "dist/"
