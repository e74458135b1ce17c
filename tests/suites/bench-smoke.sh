#!/bin/sh
# The benchmark on tiny inputs: it builds its programs, checks that every
# reference program (the Linux limit and literal reading, the Windows and
# DOS limits where wine and DOSBox are installed) writes the same bytes and
# status as tern, and runs every workload once, then draws the picture.
# Only the outputs are asserted; the figures it prints on such inputs mean
# nothing, and no result file is written.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$top/bench/run" --quick >"$out/table" 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
grep -q "^| linux, start-up" "$out/table" || { echo "bench smoke: no table" >&2; exit 1; }
grep "^check:" "$out/log"
"$top/bench/run" --plot --quick --picture "$out/lines.png" 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
[ -s "$out/lines.png" ] || { echo "bench smoke: no picture" >&2; exit 1; }
echo "bench smoke: reference programs agree with tern"
