#!/usr/bin/env bash
# Figures of lumio-x11 on a private 1920 x 1080 Xvfb (not part of the test command):
# - the CPU it uses over 10 s of a show with interval 60, and over 10 s of the idle icon;
# - the time from the tick that decodes a 12-megapixel JPEG (4000 x 3000, ImageMagick) to the
#   picture on the screen, as --trace reports it, shown as it is and shrunk to the screen.
#   tests/x11/measure.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
hack=$(cd "${1:?usage: measure.sh BUILD_DIR}" && pwd)/tools/lumio-x11/lumio-x11
work=$(mktemp -d /tmp/lumio-x11-measure.XXXXXX)
source "$here/lib.sh"
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb 1920 1080
export XDG_CONFIG_HOME=$work/config
make_pictures "$work/small"
mkdir -p "$work/big" "$work/empty"
$convert -size 1000x750 plasma:fractal -resize 4000x3000\! -attenuate 0.3 +noise Gaussian \
  -quality 90 "$work/big/photo.jpg"
hz=$(getconf CLK_TCK)

# cpu_percent SECONDS ARGS...: the share of one core lumio-x11 used over SECONDS after a second
# of start-up.
cpu_percent() {
  local seconds=$1 pid before after
  shift
  "$hack" "$@" 2>/dev/null &
  pid=$!
  sleep 1
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill -TERM "$pid"
  wait "$pid"
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.2f %% of a core (%d ticks of 1/%d s in %d s)\n", 100 * t / hz / s, t, hz, s }'
}

echo "show with interval 60: $(cpu_percent 10 -root --path "$work/small" --interval 60)"
echo "idle icon:             $(cpu_percent 10 -root --path "$work/empty")"
for shrink in "" --shrink; do
  "$hack" -root --path "$work/big" --interval 0 --trace $shrink 2>"$work/trace.log" &
  pid=$!
  wait_for "$work/trace.log" "picture 1:" 30
  kill -TERM "$pid"
  wait "$pid"
  echo "12 MP JPEG${shrink:+ ($shrink)}: $(sed 's/^lumio-x11: picture 1: //; s/: \/.*//' "$work/trace.log")"
done
