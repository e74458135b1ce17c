#!/bin/sh
# Checks the Debian packages in dist/, one for each Linux architecture
# with its tern-dbgsym: their name and control fields, their dependency on
# the C library, their contents and copyright, lintian's verdict when
# lintian is installed, the debug symbols found by the program's build ID,
# and the installed program itself, installed by dpkg into a temporary
# root, run in both modes with its output compared byte for byte and then
# against the whole end-to-end table.  The programs of foreign
# architectures run under qemu-user with the cross C library, as their
# build's tests do: their packages were built without the tests, which run
# here against the packaged program.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# The control fields that Debian's tools and archive expect.
check_control() {  # package file, architecture
  dpkg-deb --info "$1" >/dev/null 2>"$work/info.err" || fail "$1: dpkg-deb --info failed"
  [ -s "$work/info.err" ] && fail "$1: dpkg-deb --info complained: $(cat "$work/info.err")"
  for pair in "Package=tern" "Version=$version-1" "Architecture=$2" \
              "Section=shells" "Priority=optional"; do
    got=$(dpkg-deb --field "$1" "${pair%%=*}")
    [ "$got" = "${pair#*=}" ] || fail "$1: ${pair%%=*} is '$got', want '${pair#*=}'"
  done
  dpkg-deb --field "$1" Maintainer | grep -Eqx '[^<>]+ <[^<>@]+@[^<>@]+>' ||
      fail "$1: Maintainer is not 'name <address>'"
  dpkg-deb --field "$1" Description | head -n 1 | grep -q . ||
      fail "$1: Description has no summary line"
}

# The copyright file says, in Debian's machine-readable form, what LICENSE
# says: each line of the licence, indented, with "." for an empty one.
check_copyright_file() {
  copyright=$top/debian/copyright
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
      fail "$copyright: not in the machine-readable format"
  grep -qx 'License: Expat' "$copyright" || fail "$copyright: no Expat licence"
  sed -n '/^License: Expat$/,$p' "$copyright" | sed '1,/^License: Expat$/d' >"$work/expat"
  sed -n '/^Permission is hereby granted/,$p' "$top/LICENSE" | sed 's/^$/./; s/^/ /' >"$work/expat.expected"
  cmp -s "$work/expat" "$work/expat.expected" ||
      fail "$copyright: the licence text differs from LICENSE"
}

# The files, where Debian puts them, owned by root; the copyright file as
# in the sources.
check_contents() {  # package file
  dpkg-deb --contents "$1" >"$work/contents"
  for want in "-rwxr-xr-x root/root ./usr/bin/tern" \
              "-rw-r--r-- root/root ./usr/share/lintian/overrides/tern" \
              "-rw-r--r-- root/root ./usr/share/man/man1/tern.1.gz" \
              "-rw-r--r-- root/root ./usr/share/doc/tern/copyright" \
              "-rw-r--r-- root/root ./usr/share/doc/tern/changelog.Debian.gz"; do
    mode=${want%% *}; rest=${want#* }; owner=${rest%% *}; path=${rest#* }
    awk -v m="$mode" -v o="$owner" -v p="$path" \
        '$1 == m && $2 == o && $6 == p { found = 1 } END { exit !found }' "$work/contents" ||
        fail "$1: no $path with mode $mode, owner $owner"
  done
  awk '$2 != "root/root"' "$work/contents" | grep -q . && fail "$1: a file not owned by root"
  dpkg-deb --fsys-tarfile "$1" | tar -xOf - ./usr/share/doc/tern/copyright >"$work/copyright"
  cmp -s "$work/copyright" "$top/debian/copyright" ||
      fail "$1: its copyright file is not debian/copyright"
}

# The package asks for the C library that has every symbol version its
# program needs, and no newer one: libc6 (>= 2.N) for the newest GLIBC_2.N
# that the program's version needs name.
check_depends() {  # package file, the unpacked program
  newest=$(readelf -V "$2" | sed -n 's/.*Name: GLIBC_\([0-9.]*\) .*/\1/p' | sort -V | tail -n 1)
  [ -n "$newest" ] || { fail "$2 needs no version of the C library"; return; }
  depends=$(dpkg-deb --field "$1" Depends)
  [ "$depends" = "libc6 (>= $newest)" ] ||
      fail "$1: Depends is '$depends', but its program needs GLIBC_$newest at most: want 'libc6 (>= $newest)'"
}

# How the host runs a program of an architecture: natively for amd64 and
# i386, otherwise under the qemu-user of its toolchain file, with the cross
# C library as the library root.  Sets launcher, and libc_package (the
# package of that C library).
find_launcher() {  # architecture
  toolchain=$top/cmake/toolchains/linux-$1.cmake
  qemu=$(sed -n 's/^set(TERN_QEMU \(.*\))$/\1/p' "$toolchain" 2>/dev/null)
  triple=$(sed -n 's/^set(TERN_TRIPLE \(.*\))$/\1/p' "$toolchain" 2>/dev/null)
  launcher="" libc_package="libc6:$1" emulated=""
  if [ -n "$qemu" ]; then
    launcher="$qemu -L /usr/$triple"
    emulated="--launcher=$qemu --launcher=-L --launcher=/usr/$triple --emulated"
    libc_package=$(dpkg -S "/usr/$triple/lib/libc.so.6" 2>/dev/null | cut -d: -f1)
  fi
}

# The installed manual renders without a warning, and its footer names
# this version.
check_installed_manual() {  # package file, root
  gzip -dc "$2/usr/share/man/man1/tern.1.gz" |
      groff -ww -t -man -Tascii -P-c -P-b -P-u -rLL=78n >"$work/page" 2>"$work/warnings"
  [ -s "$work/warnings" ] && fail "$1: the installed manual warns: $(cat "$work/warnings")"
  check_manual_version "$work/page"
}

# Runs the tern of an unpacked package; leaves out, err and status in work.
run_tern() {  # root, stdin text (printf format, or - for none), arguments...
  root=$1 input=$2; shift 2
  if [ "$input" = - ]; then
    $launcher "$root/usr/bin/tern" "$@" </dev/null >"$work/out" 2>"$work/err"
  else
    printf "$input" | $launcher "$root/usr/bin/tern" "$@" >"$work/out" 2>"$work/err"
  fi
  echo $? >"$work/status"
}

# The end-to-end table (or the cases named) against the tern of an
# unpacked package, with find_launcher's emulator.
run_cases() {  # output, architecture, root, case names...
  out=$1 architecture=$2 program=$3/usr/bin/tern; shift 3
  python3 "$top/tests/e2e/run.py" --system linux --arch "$architecture" --program "$program" \
      $emulated --cases "$top/tests/e2e/cases.txt" "$@" >"$out" 2>&1
}

# Installs a package with dpkg into an empty root of its own.  That root
# has no C library, so the dependency is checked against the one the
# installed program then runs with (libc_package).
install_into() {  # package file, architecture, root
  mkdir -p "$3/var/lib/dpkg/info" "$3/var/lib/dpkg/updates"
  : >"$3/var/lib/dpkg/status"
  dpkg --root="$3" --add-architecture "$2" &&
      dpkg --root="$3" --force-depends -i "$1" >"$work/dpkg" 2>&1 &&
      dpkg --root="$3" -s tern | grep -qx 'Status: install ok installed' ||
      { fail "$1: dpkg could not install it: $(cat "$work/dpkg")"; return 1; }
  need=$(dpkg-deb --field "$1" Depends | sed -n 's/^libc6 (>= \(.*\))$/\1/p')
  have=$(dpkg-query -W -f='${Version}' "$libc_package" 2>/dev/null)
  dpkg --compare-versions "$have" ge "$need" ||
      fail "$1: needs libc6 $need, the C library it runs with here ($libc_package) is '$have'"
}

# Removes the package from its root again: nothing of it may stay.
remove_from() {  # package file, root
  dpkg --root="$2" -r tern >"$work/dpkg" 2>&1 || fail "$1: dpkg could not remove it: $(cat "$work/dpkg")"
  left=$(cd "$2" && find usr -type f 2>/dev/null)
  [ -z "$left" ] || fail "$1: removing it left $left"
}

# The installed program in argument mode, in interactive mode, and at the
# end of input; and its manual, which must render without a warning.
check_installed() {  # package file, architecture
  root=$work/root-$2
  find_launcher "$2"
  install_into "$1" "$2" "$root" || return
  case "$2:$(file -b "$root/usr/bin/tern")" in
    amd64:"ELF 64-bit LSB"*x86-64* | i386:"ELF 32-bit LSB"*80386* | \
    arm64:"ELF 64-bit LSB"*aarch64* | armhf:"ELF 32-bit LSB"*ARM,\ EABI5* | \
    riscv64:"ELF 64-bit LSB"*RISC-V* | ppc64el:"ELF 64-bit LSB"*PowerPC* | \
    s390x:"ELF 64-bit MSB"*S/390*) ;;
    *) fail "$1: usr/bin/tern is no $2 program: $(file -b "$root/usr/bin/tern")" ;;
  esac

  run_tern "$root" - 'echo one;' 'echo two;' 'echo three'
  expect_bytes "$2 argument mode, stdout" "$work/out" 'one\ntwo\n'
  expect_bytes "$2 argument mode, stderr" "$work/err" ''
  expect_bytes "$2 argument mode, status" "$work/status" '0\n'

  run_tern "$root" 'echo hello; echo world;\nexit\n'
  expect_bytes "$2 interactive mode, stdout" "$work/out" 'tern$ hello\nworld\ntern$ \n'
  expect_bytes "$2 interactive mode, stderr" "$work/err" ''
  expect_bytes "$2 interactive mode, status" "$work/status" '0\n'

  run_tern "$root" ''
  sed 's/:[0-9][0-9]*$/:LINE/' "$work/err" >"$work/err.place"
  expect_bytes "$2 end of input, stdout" "$work/out" 'tern$ \n'
  expect_bytes "$2 end of input, stderr" "$work/err.place" '\nraised END_OF_INPUT_ERROR : ustrings.cpp:LINE\n'
  expect_bytes "$2 end of input, status" "$work/status" '1\n'

  # The whole table, as the build's own tests run it.  qemu-user now and
  # then crashes a guest to which a signal is delivered (the riscv64
  # program once died of SIGSEGV on the SIGILL case, in one run of
  # several): under an emulator a case that fails runs once more alone,
  # and fails only if it fails again.
  if ! run_cases "$work/e2e" "$2" "$root"; then
    failed=$(sed -n 's/^FAIL \([^ ]*\) .*/\1/p' "$work/e2e")
    if [ -z "$emulated" ] || [ -z "$failed" ] || ! run_cases "$work/e2e.again" "$2" "$root" $failed; then
      fail "$1: the end-to-end cases fail: $(grep -A 3 '^FAIL' "$work/e2e" | head -n 30)$(tail -n 3 "$work/e2e")"
    else
      echo "end-to-end, $2 package: failed under $qemu, then passed alone:" $failed
      grep -A 3 '^FAIL' "$work/e2e" | head -n 12
    fi
  fi
  echo "end-to-end, $2 package: $(tail -n 1 "$work/e2e")"

  check_depends "$1" "$root/usr/bin/tern"
  check_hardening "$root/usr/bin/tern" "$2"
  check_installed_manual "$1" "$root"
  remove_from "$1" "$root"
}

check_copyright_file
for arch in amd64 i386 arm64 armhf riscv64 ppc64el s390x; do
  deb=$top/dist/tern_${version}-1_$arch.deb
  if [ ! -f "$deb" ]; then
    fail "no $deb: run scripts/package first"
    continue
  fi
  dbgsym=$top/dist/tern-dbgsym_${version}-1_$arch.deb
  check_control "$deb" "$arch"
  check_contents "$deb"
  check_installed "$deb" "$arch"
  if [ -f "$dbgsym" ]; then
    check_lintian "$deb" "$dbgsym"
    dpkg-deb -x "$deb" "$work/unpacked-$arch" &&
        check_debug_symbols "$work/unpacked-$arch/usr/bin/tern" "$dbgsym"
  else
    fail "no $dbgsym"
    check_lintian "$deb"
  fi
done
finish "Debian packages"
