#!/bin/bash
# End-to-end run of the real Lumio.scr under Wine on Xvfb: drives it with xdotool and checks
# screenshots (xwd, then ImageMagick) and the Lumio.ini it leaves in the per-user folder.
#
#   tests/e2e/run.sh <path-to-Lumio.scr>
#
# Environment: E2E_DISPLAY (default: the first free display from :51) is the X display it
# starts its own Xvfb on;
# E2E_ONLY=<prefix> runs only the cases/<prefix>*.sh files; E2E_KEEP=1 keeps the work folder (screenshots in shots/) for a look afterwards.
# Needs wine, Xvfb, xdotool, xwd (x11-apps), xwininfo (x11-utils) and ImageMagick.
# Prints "N passed, M failed" last and exits non-zero when a check failed.
set -u

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 <path-to-Lumio.scr>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
scr=$(realpath "$1")
. "$here/lib.sh"

start_environment
trap stop_environment EXIT
make_pictures

for suite in "$here"/cases/${E2E_ONLY:-}*.sh; do
  SECONDS=0
  . "$suite"
  echo "      ($(basename "$suite"): ${SECONDS} s)"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
