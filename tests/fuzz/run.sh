#!/bin/sh
# Runs one fuzz target from its seeds: run.sh FUZZER SEEDS RUNS [FLAG...]
#
# RUNS executions with a fixed seed, so that a run is repeatable; new
# inputs go to a scratch folder, a crashing one to the current folder.
# The test command runs a short run; for a long one, say an hour each:
#
#     build/sanitize/tests/fuzz/fuzz_reader -max_total_time=3600 -jobs=8 \
#         CORPUS tests/fuzz/seeds/reader
#
# with CORPUS a folder of your own that keeps what the fuzzer found.
set -eu
fuzzer=$1 seeds=$2 runs=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -seed=1 -runs="$runs" -max_len=4096 -print_final_stats=1 "$@" "$scratch" "$seeds"
