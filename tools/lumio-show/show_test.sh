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
if "$show" --smooth 2 >/dev/null 2>&1; then echo "--smooth 2 accepted" >&2; exit 1; fi
# A PNG picture is shown under "png" 1 and passed over under --png 0; a file its decoder refuses
# is named on standard error with its reason (and shown as the placeholder).
mkdir -p "$work/mixed"
/usr/bin/convert -size 40x30 xc:'#00ff00' "$work/mixed/green.png"
printf 'XX*\000 not a tiff' >"$work/mixed/broken.tif"
"$show" --out "$work/mixed-frames" "$work/mixed" >"$work/mixed.txt" 2>"$work/mixed.err"
grep -q "green.png" "$work/mixed.txt" || { echo "the PNG picture was not shown" >&2; exit 1; }
grep -q "cannot show $work/mixed/broken.tif: refused: 12 (not a TIFF file" "$work/mixed.err" || {
  echo "the refused TIFF was not named:" >&2; cat "$work/mixed.err" >&2; exit 1
}
"$show" --png 0 --out "$work/no-png" "$work/mixed" >"$work/no-png.txt" 2>/dev/null
if grep -q "green.png" "$work/no-png.txt"; then echo "--png 0 showed the PNG" >&2; exit 1; fi
# A fade and pan and zoom step between the ticks, 40 times a second, as the front ends' timers
# bring them, and the last picture has its whole interval: with "interval" 1, a fade of 500 ms
# is the first picture and 20 steps; pan and zoom is a frame every 25 ms from each picture's
# presentation (the first picture's fortieth comes with the second picture, in one screen).
mkdir -p "$work/effects"
/usr/bin/convert -size 64x48 xc:'#ff0000' "$work/effects/1red.png"
/usr/bin/convert -size 64x48 gradient:'#0000ff-#ffff00' "$work/effects/2ramp.png"
printf '[Screen Saver.Lumio]\ninterval=1\n' >"$work/effects.ini"
for case in "fade:21:--fade 500" "motion:81:--motion"; do
  label=${case%%:*}
  rest=${case#*:}
  expected=${rest%%:*}
  "$show" --ini "$work/effects.ini" --size 160x120 --out "$work/$label" ${rest#*:} "$work/effects" \
    >/dev/null
  count=$(ls "$work/$label" | wc -l)
  [ "$count" -eq "$expected" ] || { echo "$label: $count frames, not $expected" >&2; exit 1; }
done
echo "ok: $frames frames from $pictures files"
