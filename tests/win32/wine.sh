#!/bin/sh
# The wine prefix of one test run: "start" makes a fresh one and keeps its
# wineserver running, "stop" ends that server.  WINEPREFIX names the prefix.
#
# A wineserver started by a test would inherit that test's pipes and hold
# them open for seconds after the program ends, so one server is started
# here, away from every pipe, and serves the whole run.
set -eu
: "${WINEPREFIX:?the prefix of the test run}"
# WINEARCH is win64 for the 64-bit build's prefix (wine.cmake), else win32.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=${WINEARCH:-win32}
unset DISPLAY
log="$WINEPREFIX.log"

case "${1:-}" in
  start)
    # Only a prefix that an earlier test run made is thrown away.
    if [ -e "$WINEPREFIX" ] && [ ! -e "$WINEPREFIX/.tern-tests" ]; then
      echo "$WINEPREFIX exists and was not made by the tests; not touching it" >&2
      exit 1
    fi
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    : >"$WINEPREFIX/.tern-tests"
    wineserver -p120 </dev/null >"$log" 2>&1
    if ! wineboot -i </dev/null >>"$log" 2>&1; then cat "$log"; exit 1; fi
    echo "wine prefix ready: $WINEPREFIX"
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
