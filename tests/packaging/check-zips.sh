#!/bin/sh
# Checks the Windows zips (32-bit and 64-bit) and the DOS zip in dist/: exactly the expected files; the
# program the same bytes as its build made; the texts (README.TXT,
# MANUAL.TXT, LICENSE.TXT, the DOS zip's TERN.LSM) in plain ASCII, which
# every DOS and Windows console shows, with CR LF line ends; LICENSE.TXT
# the licence itself; the manual's version.  The Windows zip is flat, its
# program's version resource and manifest read back.  The DOS zip,
# TERN.ZIP, has FreeDOS's package layout, only 8.3 names, a complete LSM
# entry and the sources (the source archive, under an 8.3 name); it is
# unpacked and run on the DOS test machine when that is here.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

# The Windows zip is named as such zips are; the DOS package, as FreeDOS's
# are, by the name of its LSM entry.
zip_name() {  # system
  case $1 in dos) echo TERN.ZIP ;; *) echo "tern-$version-$1.zip" ;; esac
}

# One zip: its files (folders left out), the program and the texts.
check_zip() {  # system, program's path in the zip, the build's program, file kind, texts...
  system=$1 program=$2 built=$3 kind=$4; shift 4
  zip=$top/dist/$(zip_name "$system")
  [ -f "$zip" ] || { fail "no $zip: run scripts/package first"; return 1; }
  unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort >"$work/names"
  printf '%s\n' "$program" "$@" | LC_ALL=C sort >"$work/names.expected"
  cmp -s "$work/names" "$work/names.expected" ||
      fail "$zip holds $(tr '\n' ' ' <"$work/names"), want $(tr '\n' ' ' <"$work/names.expected")"
  rm -rf "$work/$system" && mkdir "$work/$system"
  unzip -q "$zip" -d "$work/$system" || { fail "$zip does not unpack"; return 1; }
  cmp -s "$work/$system/$program" "$built" || fail "$zip: $program differs from $built"
  file -b "$work/$system/$program" | grep -q "$kind" ||
      fail "$zip: $program is no $kind: $(file -b "$work/$system/$program")"
  for text in "$@"; do
    case "$text" in *.ZIP) continue ;; esac
    all_crlf "$work/$system/$text" || fail "$zip: $text has a line that does not end in CR LF"
    LC_ALL=C grep -q "$(printf '[^ -~\r]')" "$work/$system/$text" &&
        fail "$zip: $text holds characters other than printable ASCII"
    case "$text" in
      *LICENSE.TXT)
        tr -d '\r' <"$work/$system/$text" | cmp -s - "$top/LICENSE" ||
            fail "$zip: $text is not LICENSE" ;;
    esac
  done
  return 0
}

# DOS keeps names of up to eight characters, a dot and up to three, in
# every folder of a path.
check_short_names() {  # zip
  tr '/' '\n' <"$work/names" | LC_ALL=C grep -Evx '[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?' \
      >"$work/long" && fail "$1 holds names that are not 8.3: $(tr '\n' ' ' <"$work/long")"
}

# The Windows program's resources as windres reads them back: the version
# resource with this version as file and product version, a description
# and the licence; the manifest naming the program's processor (x86 or
# amd64), asking for the invoker's rights and naming the Windows versions
# it was made for.
check_windows_resources() {  # tern.exe, its processor in the manifest
  case $2 in amd64) windres=x86_64-w64-mingw32-windres ;; *) windres=i686-w64-mingw32-windres ;; esac
  $windres -i "$1" -O rc >"$work/resources.rc" 2>"$work/windres" ||
      { fail "$1: windres cannot read its resources: $(cat "$work/windres")"; return; }
  numbers="$(echo "$version" | sed 's/\./, /g'), 0"
  for want in " FILEVERSION $numbers" " PRODUCTVERSION $numbers" \
              '      VALUE "FileVersion", "'"$version"'"' '      VALUE "ProductVersion", "'"$version"'"' \
              '      VALUE "FileDescription", "tern, a minimal command shell"' \
              '      VALUE "OriginalFilename", "tern.exe"'; do
    grep -qxF "$want" "$work/resources.rc" || fail "$1: its version resource has no line '$want'"
  done
  grep -q '^      VALUE "LegalCopyright", ".*MIT licence' "$work/resources.rc" ||
      fail "$1: its version resource names no licence"
  grep -q '^1 24 /\* RT_MANIFEST \*/' "$work/resources.rc" || fail "$1: it has no manifest"
  for want in "processorArchitecture=\"\"$2\"\"" 'requestedExecutionLevel level=""asInvoker""' \
              'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
              'supportedOS Id=""{e2011457-1546-43c5-a5fe-008deee3d3f0}""'; do
    grep -qF "$want" "$work/resources.rc" || fail "$1: its manifest has no $want"
  done
}

# The Linux Software Map entry that FreeDOS's tools read: Begin3, one line
# for each field FreeDOS asks for (Primary-site among them, the
# Description a single line), nothing but "Field: value" lines, End.
check_lsm() {  # the unpacked TERN.LSM
  tr -d '\r' <"$1" >"$work/lsm"
  [ "$(head -n 1 "$work/lsm")" = Begin3 ] || fail "TERN.LSM does not begin with Begin3"
  [ "$(tail -n 1 "$work/lsm")" = End ] || fail "TERN.LSM does not end with End"
  sed '1d;$d' "$work/lsm" | grep -Ev '^[A-Z][a-z-]*: +[^ ]' >"$work/lsm.other" &&
      fail "TERN.LSM has lines that are no field of their own: $(tr '\n' '|' <"$work/lsm.other")"
  for field in Title Version Entered-date Description Keywords Author Maintained-by \
               Primary-site Platforms Copying-policy; do
    [ "$(grep -c "^$field: " "$work/lsm")" = 1 ] || fail "TERN.LSM has no $field, or more than one"
  done
  grep -Eqx "Version: +$version" "$work/lsm" || fail "TERN.LSM does not give version $version"
  grep -Eqx 'Entered-date: +[0-9]{4}-[0-9]{2}-[0-9]{2}' "$work/lsm" ||
      fail "TERN.LSM: Entered-date is not YYYY-MM-DD"
  grep -Eqx 'Primary-site: +(https?|ftp)://[^ ]+' "$work/lsm" || fail "TERN.LSM: Primary-site is no address"
  grep -Eq '^Copying-policy: +MIT' "$work/lsm" || fail "TERN.LSM: Copying-policy is not MIT"
  grep -Eqx 'Platforms: +DOS' "$work/lsm" || fail "TERN.LSM: Platforms is not DOS"
  awk 'length > 80' "$work/lsm" | grep -q . && fail "TERN.LSM has lines longer than 80 characters"
}

# The sources in the DOS package: SOURCES.ZIP holds the source archive,
# byte for byte, under an 8.3 name (the sources' own names collide when
# cut to 8.3); and its README says that they need long names.
check_dos_sources() {  # the unpacked DOS zip
  sources=$1/SOURCE/TERN/SOURCES.ZIP
  unzip -Z1 "$sources" >"$work/dos-sources" || fail "$sources does not list"
  [ "$(cat "$work/dos-sources")" = TERN-SRC.TGZ ] ||
      fail "SOURCES.ZIP holds $(head -n 3 "$work/dos-sources" | tr '\n' ' ')..., want TERN-SRC.TGZ only"
  unzip -p "$sources" TERN-SRC.TGZ | cmp -s - "$top/dist/tern-$version.tar.gz" ||
      fail "SOURCES.ZIP: TERN-SRC.TGZ is not tern-$version.tar.gz"
  tr -d '\r' <"$1/DOC/TERN/README.TXT" | grep -q 'TERN-SRC.TGZ (tern-[0-9.]*.tar.gz): their$' ||
      fail "README.TXT does not say what TERN-SRC.TGZ is"
  tr -d '\r' <"$1/DOC/TERN/README.TXT" | grep -q 'names need long file names' ||
      fail "README.TXT does not say that the sources need long file names"
}

# The unpacked DOS zip on the DOS test machine (a real DOS kernel under
# QEMU, with XMS): BIN\TERN.EXE in argument mode, in interactive mode and
# at the end of input, its standard output byte for byte and its status.
check_on_dos_machine() {  # the unpacked zip
  kit=${TERN_DOS_MACHINES:-$top/../shared/dos-machines}
  if [ ! -x "$kit/run" ]; then
    echo "SKIPPED: no DOS test machines at $kit (set TERN_DOS_MACHINES): the DOS zip was not run on DOS"
    return
  fi
  printf 'echo one; echo two;\r\nexit\r\n' >"$1/LINES.TXT"
  : >"$1/EMPTY.TXT"
  # CALL would reset ERRORLEVEL: each status is read right after its run.
  {
    printf '@ECHO OFF\r\n'
    for run in 'ARGS ECHO ONE; ECHO TWO;' 'LINES <LINES.TXT' 'EMPTY <EMPTY.TXT'; do
      name=${run%% *}
      printf 'BIN\\TERN.EXE %s >%s.OUT\r\n' "${run#* }" "$name"
      printf 'SET S=0\r\nIF ERRORLEVEL 1 SET S=1\r\nIF ERRORLEVEL 2 SET S=more\r\n'
      printf 'ECHO %%S%% >%s.ST\r\n' "$name"
    done
  } >"$1/GO.BAT"
  "$kit/run" --config xms --folder "$1" --batch GO.BAT --timeout 120 >"$work/machine" 2>&1 ||
      { fail "the DOS machine did not finish the batch: $(cat "$work/machine")"; return; }
  echo "DOS machine: $(tail -n 1 "$work/machine")"
  expect_bytes "DOS, argument mode, stdout" "$1/ARGS.OUT" 'ONE\r\nTWO\r\n'
  expect_bytes "DOS, interactive mode, stdout" "$1/LINES.OUT" 'tern$ one\r\ntwo\r\ntern$ \r\n'
  expect_bytes "DOS, end of input, stdout" "$1/EMPTY.OUT" 'tern$ \r\n'
  for pair in ARGS=0 LINES=0 EMPTY=1; do
    status=$(tr -d ' \r\n' <"$1/${pair%=*}.ST" 2>/dev/null)
    [ "$status" = "${pair#*=}" ] || fail "DOS, ${pair%=*}: status '$status', want ${pair#*=}"
  done
}

check_zip win32 tern.exe "$top/build/package-win32/tern.exe" "PE32 executable (console) Intel 80386" \
    README.TXT MANUAL.TXT LICENSE.TXT
check_manual_version "$work/win32/MANUAL.TXT"
check_windows_resources "$work/win32/tern.exe" x86
check_zip win64 tern.exe "$top/build/package-win64/tern.exe" "PE32+ executable (console) x86-64" \
    README.TXT MANUAL.TXT LICENSE.TXT
check_manual_version "$work/win64/MANUAL.TXT"
check_windows_resources "$work/win64/tern.exe" amd64
if check_zip dos BIN/TERN.EXE "$top/build/package-dos/TERN.EXE" "MS-DOS executable" \
       APPINFO/TERN.LSM DOC/TERN/README.TXT DOC/TERN/MANUAL.TXT DOC/TERN/LICENSE.TXT \
       SOURCE/TERN/SOURCES.ZIP; then
  check_short_names "$top/dist/TERN.ZIP"
  check_lsm "$work/dos/APPINFO/TERN.LSM"
  check_manual_version "$work/dos/DOC/TERN/MANUAL.TXT"
  check_dos_sources "$work/dos"
  check_on_dos_machine "$work/dos"
fi
finish "zips"
