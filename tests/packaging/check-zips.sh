#!/bin/sh
# Checks the Windows and DOS zips in dist/: exactly the expected files,
# flat; the program the same bytes as its build made; README.TXT and
# MANUAL.TXT in plain ASCII (what every DOS and Windows console shows)
# with CR LF line ends; only 8.3 names in the DOS zip.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# One zip: its list of names, the program and the two texts.
check_zip() {  # system, program name, the build's program, file kind
  zip=$top/dist/tern-$version-$1.zip
  [ -f "$zip" ] || { fail "no $zip: run scripts/package first"; return; }
  unzip -Z1 "$zip" | sort >"$work/names"
  printf '%s\n' "$2" MANUAL.TXT README.TXT | sort >"$work/names.expected"
  cmp -s "$work/names" "$work/names.expected" ||
      fail "$zip holds $(tr '\n' ' ' <"$work/names"), want $(tr '\n' ' ' <"$work/names.expected")"
  rm -rf "$work/$1" && mkdir "$work/$1"
  unzip -q "$zip" -d "$work/$1" || { fail "$zip does not unpack"; return; }
  cmp -s "$work/$1/$2" "$3" || fail "$zip: $2 differs from $3"
  file -b "$work/$1/$2" | grep -q "$4" || fail "$zip: $2 is no $4: $(file -b "$work/$1/$2")"
  for text in README.TXT MANUAL.TXT; do
    all_crlf "$work/$1/$text" || fail "$zip: $text has a line that does not end in CR LF"
    LC_ALL=C grep -q "$(printf '[^ -~\r]')" "$work/$1/$text" &&
        fail "$zip: $text holds characters other than printable ASCII"
  done
}

# DOS keeps names of up to eight characters, a dot and up to three.
check_short_names() {  # zip
  LC_ALL=C grep -Evx '[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?' "$work/names" >"$work/long" &&
      fail "$1 holds names that are not 8.3: $(tr '\n' ' ' <"$work/long")"
}

# Whether the build of a system is in the tree.
check_zip win32 tern.exe "$top/build/win32/tern.exe" "PE32 executable (console) Intel 80386"
check_zip dos TERN.EXE "$top/build/dos/TERN.EXE" "MS-DOS executable"
check_short_names "$top/dist/tern-$version-dos.zip"
finish "zips"
