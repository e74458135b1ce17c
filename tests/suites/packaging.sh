#!/bin/sh
# Builds every package with the README's command, then checks the manual,
# the Debian packages (installed into a temporary root and run, under
# qemu-user for the foreign ones), the Debian source package and what its
# builds said, the Windows and DOS zips, the sums and the source archive,
# the install tree of a plain build, and that two more builds (from the
# source archive, and under other conditions) give the same bytes.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/scripts/package"
status=0
for check in manual source-build debian debian-source zips dist reproducible; do
  sh "$top/tests/packaging/check-$check.sh" || status=1
done
exit $status
