#!/bin/sh
# lumio-show on a folder of a Director movie and the cast holding one of its palettes: every
# member is a frame with its counter, and probed pixels show the colours the members were
# written with (their own colour table, the linked cast's palette, a built-in palette, 24 bits).
# Then lumio-decode on the same files: the linked palette found beside the input, and the
# "offset" setting that lets a moved container be read.
#   show_director.sh LUMIO_SHOW LUMIO_DECODE DIRECTOR_FIXTURES SEEDS_FOLDER WORK_DIR
set -eu
show=$1
decode=$2
fixtures=$3
seeds=$4
work=$5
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

# lumio-decode picks member 2 and its linked palette as the show does.
"$decode" "$work/pictures/movie.dir" --frame 2 -o "$work/member2.png"
colour=$(convert "$work/member2.png" -crop 1x1+85+60 -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p')
[ "$colour" = "#884000" ] || { echo "lumio-decode member 2: $colour" >&2; exit 1; }
# A container whose recorded offsets are moved: refused (18) unless --offset is "data".
if "$decode" "$seeds/moved_container.dir" -o "$work/moved.png" 2>"$work/moved.txt"; then
  echo "the moved container was read without --offset data" >&2; exit 1
fi
grep -q "refused: 18" "$work/moved.txt" || { cat "$work/moved.txt" >&2; exit 1; }
"$decode" "$seeds/moved_container.dir" --offset DATA --frame 9 -o "$work/moved.png"
