# Helpers of the lumio-x11 end-to-end scripts (run.sh, xscreensaver.sh): checks, a private
# Xvfb, the two fixture pictures, screenshots and what they show. Sourced; expects $work.
convert=/usr/bin/convert
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# start_xvfb WIDTH HEIGHT: a private server on a free display; sets DISPLAY and xvfb_pid.
start_xvfb() {
  local fifo=$work/display.fifo number
  mkfifo "$fifo"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1x$2x24" 3>"$fifo" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=:$number
}

# make_pictures DIR: red 400 x 240 (BMP) and blue 320 x 200 (JPEG) by ImageMagick, wide
# enough for their captions.
make_pictures() {
  mkdir -p "$1"
  $convert -size 400x240 xc:'#ff0000' BMP3:"$1/red.bmp"
  $convert -size 320x200 xc:'#0000ff' -quality 95 "$1/blue.jpg"
}


shot() { xwd -root -silent | $convert xwd:- "$work/$1.png"; }
# pixel SHOT X Y: the colour at (X, Y): red, blue, black, white or other (JPEG's colours are
# near, not exact).
pixel() {
  $convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info: |
    awk '{ hi = 200; lo = 40
           if ($1 > hi && $2 < lo && $3 < lo) print "red"
           else if ($1 < lo && $2 < lo && $3 > hi) print "blue"
           else if ($1 == 0 && $2 == 0 && $3 == 0) print "black"
           else if ($1 == 255 && $2 == 255 && $3 == 255) print "white"
           else print "other" }'
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_for FILE TEXT [SECONDS]: until TEXT appears in FILE.
wait_for() {
  local deadline=$(($(now_ms) + ${3:-10} * 1000))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# is_placed SHOT LEFT TOP WIDTH HEIGHT COLOUR: the rectangle holds COLOUR at its corners and
# black just outside them.
is_placed() {
  local s=$1 l=$2 t=$3 r=$(($2 + $4 - 1)) b=$(($3 + $5 - 1)) c=$6 outside=${7:-black}
  [ "$(pixel "$s" "$l" "$t")" = "$c" ] && [ "$(pixel "$s" "$r" "$b")" = "$c" ] &&
    [ "$(pixel "$s" $((l - 1)) "$t")" = "$outside" ] &&
    [ "$(pixel "$s" "$l" $((t - 1)))" = "$outside" ] &&
    [ "$(pixel "$s" $((r + 1)) "$b")" = "$outside" ] &&
    [ "$(pixel "$s" "$r" $((b + 1)))" = "$outside" ]
}

# The rectangle of a picture centred on a W x H area at (X, Y), by the picture's colour.
centred() {
  local colour=$1 x=$2 y=$3 w=$4 h=$5
  case $colour in
    red) echo "$((x + (w - 400) / 2)) $((y + (h - 240) / 2)) 400 240 red" ;;
    blue) echo "$((x + (w - 320) / 2)) $((y + (h - 200) / 2)) 320 200 blue" ;;
    *) echo "0 0 1 1 none" ;;
  esac
}

# The caption strip at the bottom of the picture holds white (the text's box).
has_caption() {
  local s=$1 left=$2 bottom=$3
  $convert "$work/$s.png" -crop "100x14+$left+$((bottom - 14))" -format '%c' histogram:info: |
    grep -q '#FFFFFF'
}

not() { ! "$@"; }
