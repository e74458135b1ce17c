#!/bin/sh
# The benchmark runner on tiny inputs: it builds its programs, checks that
# both reference programs write the same bytes and status as tern on the
# end-to-end inputs and on its own, and runs every workload once.  Only the
# outputs are asserted; the figures it prints on such inputs mean nothing.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/bench/run" --quick >/dev/null
echo "bench smoke: reference programs agree with tern"
