#!/bin/sh
# A large library continued from a saved count: lumio-show over 2000 small pictures with a saved
# count of 1900 reaches its first picture within a few seconds of simulated time (the saved
# count is passed over many files a tick), and that picture is the 1901st of the walk.
#   large_library_test.sh LUMIO_SHOW WORK_DIR
set -eu
show=$1
work=$2
rm -rf "$work"
mkdir -p "$work/pictures"
/usr/bin/convert -size 4x3 xc:'#336699' BMP3:"$work/one.bmp"
i=1
while [ $i -le 2000 ]; do
  cp "$work/one.bmp" "$work/pictures/p$i.bmp"
  i=$((i + 1))
done
printf '[Screen Saver.Lumio]\ncontinued=1\ncount1=1900\ninterval=3\n' >"$work/large.ini"
"$show" --ini "$work/large.ini" --frames 1 --size 64x48 --out "$work/frames" "$work/pictures" \
  >"$work/lines.txt" 2>"$work/summary.txt"
cat "$work/summary.txt"
# The walk lists a folder in the byte order of its names, as ls does in the C locale.
expected=$(LC_ALL=C ls "$work/pictures" | sed -n 1901p)
grep -q "^frame 0001: $work/pictures/$expected " "$work/lines.txt" || {
  echo "the first frame is not $expected:" >&2
  cat "$work/lines.txt" >&2
  exit 1
}
seconds=$(sed -n 's/.*first frame after \([0-9]*\)\.[0-9]* s of simulated time.*/\1/p' \
  "$work/summary.txt")
[ -n "$seconds" ] && [ "$seconds" -lt 5 ] || { echo "first frame after ${seconds:-?} s" >&2; exit 1; }
echo "ok: picture 1901 of 2000 shown first, after $seconds s of simulated time"
