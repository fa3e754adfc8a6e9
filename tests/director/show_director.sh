#!/bin/sh
# lumio-show on a folder of a Director movie and the cast holding one of its palettes: every
# member is a frame with its counter, and probed pixels show the colours the members were
# written with (their own colour table, the linked cast's palette, a built-in palette, 24 bits).
#   show_director.sh LUMIO_SHOW DIRECTOR_FIXTURES WORK_DIR
set -eu
show=$1
fixtures=$2
work=$3
rm -rf "$work"
mkdir -p "$work/pictures"
"$fixtures" --show "$work/pictures"
"$show" --size 640x480 --out "$work/frames" "$work/pictures" >"$work/lines.txt"

for counter in "movie.dir 1/8" "movie.dir 8/8" "Colours.cst 1/2" "Colours.cst 2/2"; do
  grep -q "$counter " "$work/lines.txt" || { echo "no frame \"$counter\"" >&2; exit 1; }
done
[ "$(wc -l <"$work/lines.txt")" -eq 10 ] || { echo "not 10 frames:" >&2; cat "$work/lines.txt" >&2; exit 1; }

# probe COUNTER X Y EXPECTED: the colour at x, y of the frame whose line names COUNTER.
probe() {
  frame=$(sed -n "s|^frame \([0-9]*\): .*$1 .*|\1|p" "$work/lines.txt")
  colour=$(convert "$work/frames/frame-$frame.png" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p')
  [ "$colour" = "$4" ] || { echo "$1 at $2,$3: $colour, not $4" >&2; exit 1; }
}
# The members are centred: 160 x 120 at 240, 180; the cast's first member 64 x 64 at 288, 208.
probe "movie.dir 1/8" 320 185 "#FF0000"   # own colour table, band 0
probe "movie.dir 1/8" 320 255 "#0000FF"   # band 2
probe "movie.dir 2/8" 325 240 "#884000"   # stripe 8 through the linked cast's oranges
probe "movie.dir 3/8" 240 240 "#0069FF"   # built-in hue circle, index 1
probe "movie.dir 4/8" 399 180 "#FF0080"   # 24 bits
probe "movie.dir 6/8" 261 181 "#000000"   # checkerboard: second square black
probe "movie.dir 7/8" 320 215 "#ACACAC"   # depth 2 built-in greys, band 1
probe "Colours.cst 1/2" 288 208 "#100000" # the cast's own palette, index 0
