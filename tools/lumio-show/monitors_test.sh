#!/bin/sh
# lumio-show on two monitors side by side (640 x 480 and 400 x 300, tops aligned): each
# "monitors" value judged by pixels of the first frame. The pictures, made with ImageMagick: a
# blue one wider than the left monitor (800 x 300) and a red one (240 x 160); the walk lists
# blue.bmp first.
#   monitors_test.sh LUMIO_SHOW WORK_DIR
set -eu
show=$1
work=$2
rm -rf "$work"
mkdir -p "$work/pics"
/usr/bin/convert -size 800x300 xc:'#0000ff' BMP3:"$work/pics/blue.bmp"
/usr/bin/convert -size 240x160 xc:'#ff0000' BMP3:"$work/pics/red.bmp"
failed=0

# frame <value>: the first frame of a run with that value.
frame() {
  "$show" --screens 640x480+0+0,400x300+640+0 --monitors "$1" --frames 1 --out "$work/m$1" \
    "$work/pics" >/dev/null 2>&1
  echo "$work/m$1/frame-0001.png"
}

# expect <value> <x> <y> <colour>: the pixel at (x, y) of that value's frame.
expect() {
  got=$(/usr/bin/convert "$work/m$1/frame-0001.png" -format "%[hex:p{$2,$3}]" info:)
  case $got in
    $4*) ;;
    *) echo "monitors=$1: pixel ($2, $3) is $got, not $4" >&2; failed=1 ;;
  esac
}

for value in 0 1 2 3; do frame "$value" >/dev/null; done
size=$(/usr/bin/identify -format '%wx%h' "$work/m0/frame-0001.png")
[ "$size" = 1040x480 ] || {
  echo "the screen is $size, not the 1040x480 around both" >&2; failed=1; }

# 0: blue on the primary monitor, cut at its right edge; the other monitor black.
expect 0 320 240 0000FF
expect 0 639 240 0000FF
expect 0 640 150 000000
expect 0 840 150 000000
# 1: the right monitor's show starts with the next picture.
expect 1 320 240 0000FF
expect 1 840 150 FF0000
# 2: blue on both, each cut at its own edges.
expect 2 320 240 0000FF
expect 2 840 150 0000FF
expect 2 640 10 0000FF
expect 2 800 299 0000FF
expect 2 800 300 000000
# 3: one picture centred on the 1040 x 480 rectangle (120..920).
expect 3 520 240 0000FF
expect 3 119 240 000000
expect 3 920 240 000000

# One monitor (--size) is the same show whatever the value.
"$show" --size 640x480 --monitors 2 --frames 1 --out "$work/one" "$work/pics" >/dev/null 2>&1
[ "$(/usr/bin/identify -format '%wx%h' "$work/one/frame-0001.png")" = 640x480 ] || {
  echo "--size with --monitors 2 changed the screen" >&2; failed=1; }

for bad in "--monitors 4" "--screens 640x480" "--screens 640x480+0" "--screens 0x480+0+0"; do
  # shellcheck disable=SC2086
  if "$show" $bad --out "$work/bad" "$work/pics" >/dev/null 2>&1; then
    echo "$bad was accepted" >&2; failed=1
  fi
done
exit "$failed"
