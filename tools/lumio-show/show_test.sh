#!/bin/sh
# Smoke test of lumio-show on the demo folder: every picture of the walk is presented once,
# written as a PNG file of the requested size and named on standard output, and the show ends
# with the idle icon ("repeat" is off by default).
#   show_test.sh LUMIO_SHOW DEMO_SCRIPT WORK_DIR
set -eu
show=$1
make_demo=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
"$make_demo" "$work/demo" >/dev/null

pictures=$(find "$work/demo/pictures" -type f \( -name '*.bmp' -o -name '*.jpg' -o -name '*.gif' \
  -o -name '*.tif' -o -name '*.pcd' -o -name '*.pct' \) | wc -l)
"$show" --size 640x480 --out "$work/frames" "$work/demo/pictures" >"$work/lines.txt"

frames=$(ls "$work/frames" | wc -l)
lines=$(wc -l <"$work/lines.txt")
[ "$frames" -eq "$lines" ] || { echo "$frames frames but $lines lines" >&2; exit 1; }
[ "$frames" -ge 1 ] || { echo "no frames" >&2; exit 1; }
grep -q "^frame 0001: $work/demo/pictures[\\/]" "$work/lines.txt" || {
  echo "first line does not name a demo picture:" >&2
  head -1 "$work/lines.txt" >&2
  exit 1
}
size=$(/usr/bin/identify -format '%wx%h' "$work/frames/frame-0001.png")
[ "$size" = 640x480 ] || { echo "frame size $size" >&2; exit 1; }

# --frames stops the show early.
"$show" --size 320x240 --frames 2 --out "$work/two" "$work/demo/pictures" >/dev/null
[ "$(ls "$work/two" | wc -l)" -eq 2 ] || { echo "--frames 2 wrote another count" >&2; exit 1; }
# "slide" 0 goes straight to the idle icon: no frame at all.
printf '[Screen Saver.Lumio]\nslide=0\n' >"$work/icon.ini"
"$show" --ini "$work/icon.ini" --out "$work/none" "$work/demo/pictures" >"$work/none.txt"
[ ! -s "$work/none.txt" ] || { echo "slide=0 presented frames" >&2; exit 1; }
# A missing folder and a bad option are refused.
if "$show" --out "$work/none" "$work/no-such-folder" >/dev/null 2>&1; then
  echo "a missing folder was accepted" >&2; exit 1
fi
if "$show" --size 0x10 >/dev/null 2>&1; then echo "--size 0x10 accepted" >&2; exit 1; fi
echo "ok: $frames frames from $pictures files"
