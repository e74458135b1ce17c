#!/bin/sh
# Builds every package with doc/PACKAGING.md's command, then checks the manual,
# the Debian packages (installed into a temporary root and run), the
# Debian source package (built by dpkg-buildpackage), the Windows and DOS
# zips, the sums and the source archive, and that a second build under
# other conditions gives the same bytes.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/scripts/package"
status=0
for check in manual source-build debian debian-source zips dist reproducible; do
  sh "$top/tests/packaging/check-$check.sh" || status=1
done
exit $status
