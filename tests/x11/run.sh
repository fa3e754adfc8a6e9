#!/usr/bin/env bash
# End-to-end run of lumio-x11 on a private Xvfb: the root window, a window given by id, the
# user's input on a window of its own, SIGTERM with the saved position, the install target,
# and (when tests/x11/xscreensaver.sh can run) the real XScreenSaver running the hack.
#   tests/x11/run.sh BUILD_DIR        (e.g. build/native)
# X11_KEEP=1 keeps the work folder with its screenshots.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
hack=$build/tools/lumio-x11/lumio-x11
test_window=$build/tests/x11/server/x11_test_window
convert=/usr/bin/convert
screen_w=640
screen_h=480
passed=0
failed=0

work=$(mktemp -d /tmp/lumio-x11-e2e.XXXXXX)
chmod 755 "$work"
pics=$work/pics
mkdir -p "$pics"
# Two pictures of plain colours by ImageMagick: red 400 x 240 and blue 320 x 200, wide enough
# for their captions.
$convert -size 400x240 xc:'#ff0000' BMP3:"$pics/red.bmp"
$convert -size 320x200 xc:'#0000ff' -quality 95 "$pics/blue.jpg"

fifo=$work/display.fifo
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 ${screen_w}x${screen_h}x24 3>"$fifo" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r display_number <"$fifo"
export DISPLAY=:$display_number
export XDG_CONFIG_HOME=$work/config
ini=$XDG_CONFIG_HOME/lumio/Lumio.ini
started=()

finish() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "${X11_KEEP:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap finish EXIT

check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok    $what"
  else
    failed=$((failed + 1))
    echo "FAIL  $what"
  fi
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

start_hack() {  # start_hack LOG ARGS...: lumio-x11 in the background, its pid in $hack_pid
  local log=$1
  shift
  "$hack" "$@" --trace 2>"$log" &
  hack_pid=$!
  started+=("$hack_pid")
}

end_hack() {  # end_hack: SIGTERM; the milliseconds until it had ended in $hack_ms, status in $hack_rc
  local t0
  t0=$(now_ms)
  kill -TERM "$hack_pid"
  wait "$hack_pid"
  hack_rc=$?
  hack_ms=$(($(now_ms) - t0))
}

# --- the root window: the first picture centred on black, the next after the interval -------
mkdir -p "$(dirname "$ini")"
printf '[Screen Saver.Lumio]\npath1=/no/such/folder\ninterval=7\n' >"$ini"
start_hack "$work/root.log" -root --path "$pics" --interval 2 --names
check "-root presents a first picture" wait_for "$work/root.log" "picture 1:" 10
t1=$(now_ms)
shot root1
first=$(pixel root1 $((screen_w / 2)) $((screen_h / 2)))
read -r l t w h c <<<"$(centred "$first" 0 0 $screen_w $screen_h)"
check "-root: the first picture is centred on black" is_placed root1 "$l" "$t" "$w" "$h" "$c"
check "-root: its caption is drawn at its lower left" has_caption root1 "$l" $((t + h))
check "-root: no caption along its top" not has_caption root1 "$l" $((t + 14))
check "-root: the next picture comes after the interval" wait_for "$work/root.log" "picture 2:" 10
t2=$(now_ms)
shot root2
second=$(pixel root2 $((screen_w / 2)) $((screen_h / 2)))
read -r l t w h c <<<"$(centred "$second" 0 0 $screen_w $screen_h)"
check "-root: the second picture is the other one, centred" \
  bash -c "[ '$second' != '$first' ] && [ '$c' != none ]"
check "-root: ... and the first one is erased" is_placed root2 "$l" "$t" "$w" "$h" "$c"
check "-root: 2 s between the pictures (took $((t2 - t1)) ms)" [ $((t2 - t1)) -ge 1800 ]

# --- SIGTERM: ends quickly, saves the position, keeps the file's own settings ---------------
end_hack
check "SIGTERM ends the run in under 100 ms (took $hack_ms ms)" [ "$hack_ms" -lt 100 ]
check "... with status 0" [ "$hack_rc" = 0 ]
check "the position is saved as the active path's count" grep -qx 'count1=2' "$ini"
check "... with the active path and the maximum" \
  bash -c "grep -qx 'active=1' '$ini' && grep -qx 'max=2' '$ini'"
check "the last-file text names the picture on screen" grep -q "^last=$pics/" "$ini"
check "the command line did not replace the file's settings" \
  bash -c "grep -qx 'interval=7' '$ini' && grep -qx 'path1=/no/such/folder' '$ini' && grep -qx 'name=0' '$ini'"

# --- -window-id: draws into that window only ----------------------------------------------
shot before-window
"$test_window" 440 280 50 40 >"$work/window.id" &
started+=("$!")
wait_for "$work/window.id" "0x" 5
window_id=$(cat "$work/window.id")
shot window0
start_hack "$work/window.log" -window-id "$window_id" --path "$pics" --interval 0
check "-window-id presents a picture" wait_for "$work/window.log" "picture 1:" 10
shot window1
inside=$(pixel window1 270 180)
read -r l t w h c <<<"$(centred "$inside" 50 40 440 280)"
check "-window-id: the picture is centred in the window, black around it" \
  is_placed window1 "$l" "$t" "$w" "$h" "$c"
check "-window-id: the window is black outside the picture" \
  [ "$(pixel window1 51 41)" = black ]
# The screen with the window's area blacked out, before and after the hack drew.
for s in window0 window1; do
  $convert "$work/$s.png" -fill black -draw 'rectangle 50,40 489,319' "$work/$s-outside.png"
done
diff_pixels=$(compare -metric AE "$work/window0-outside.png" "$work/window1-outside.png" null: 2>&1)
check "-window-id: nothing outside the window changed (${diff_pixels} pixels)" [ "$diff_pixels" = 0 ]
end_hack
kill "${started[-2]}" 2>/dev/null

# --- a window of its own: small mouse moves are ignored, a larger one or a key ends it -------
xdotool mousemove 300 300
start_hack "$work/own.log" --path "$pics" --interval 0
check "its own window presents a picture" wait_for "$work/own.log" "picture 1:" 10
xdotool mousemove 306 308  # squared distance 100
sleep 0.3
check "a mouse move of 10 pixels does not end it" kill -0 "$hack_pid"
xdotool mousemove 307 308  # 113
ended() { for _ in $(seq 50); do kill -0 "$hack_pid" 2>/dev/null || return 0; sleep 0.02; done; return 1; }
check "a move of more than 10 pixels ends it" ended
wait "$hack_pid"
check "... with status 0" [ $? = 0 ]
start_hack "$work/key.log" --path "$pics" --interval 0
wait_for "$work/key.log" "picture 1:" 10
xdotool key space
check "a key press ends it" ended

# --- the install target puts the hack and its settings file where XScreenSaver looks --------
DESTDIR=$work/stage cmake --install "$build" --component Unspecified >/dev/null 2>&1 ||
  DESTDIR=$work/stage cmake --install "$build" >/dev/null
check "install: /usr/libexec/xscreensaver/lumio-x11" [ -x "$work/stage/usr/libexec/xscreensaver/lumio-x11" ]
check "install: /usr/share/xscreensaver/config/lumio-x11.xml, well-formed" \
  xmllint --noout "$work/stage/usr/share/xscreensaver/config/lumio-x11.xml"

# --- the real XScreenSaver ------------------------------------------------------------------
if [ -x "$here/xscreensaver.sh" ] && command -v xscreensaver >/dev/null; then
  "$here/xscreensaver.sh" "$hack" "$work/xss"
  check "XScreenSaver runs lumio-x11 and ends it (tests/x11/xscreensaver.sh)" [ $? = 0 ]
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
