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
screen_w=640
screen_h=480

work=$(mktemp -d /tmp/lumio-x11-e2e.XXXXXX)
chmod 755 "$work"  # XScreenSaver's hack runs as another user when this runs as root
source "$here/lib.sh"
pics=$work/pics
make_pictures "$pics"
start_xvfb $screen_w $screen_h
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
# The folder of the command line is not the file's path1: its position is not that one's count.
check "the position in a folder of the command line is not saved as the file's count" \
  grep -qx 'count1=0' "$ini"
check "... the active path and the maximum are" \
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
# The window's owner goes (as XScreenSaver destroys its window): the run ends by itself.
rm -f "$ini"
kill "${started[-2]}"
ended() { for _ in $(seq 50); do kill -0 "$hack_pid" 2>/dev/null || return 0; sleep 0.02; done; return 1; }
check "-window-id: the run ends when the window is destroyed" ended
wait "$hack_pid"
check "... with status 0, its run saved" bash -c "[ $? = 0 ] && grep -q '^max=[1-9]' '$ini'"

# --- a window of its own: small mouse moves are ignored, a larger one or a key ends it -------
xdotool mousemove 300 300
start_hack "$work/own.log" --path "$pics" --interval 0
check "its own window presents a picture" wait_for "$work/own.log" "picture 1:" 10
xdotool mousemove 306 308  # squared distance 100
sleep 0.3
check "a mouse move of 10 pixels does not end it" kill -0 "$hack_pid"
xdotool mousemove 307 308  # 113
check "a move of more than 10 pixels ends it" ended
wait "$hack_pid"
check "... with status 0" [ $? = 0 ]
start_hack "$work/key.log" --path "$pics" --interval 0
wait_for "$work/key.log" "picture 1:" 10
xdotool key space
check "a key press ends it" ended
# "mouse" 1: moving the mouse never ends it, a click still does.
printf '[Screen Saver.Lumio]\nmouse=1\n' >"$ini"
start_hack "$work/mouse.log" --path "$pics" --interval 0
wait_for "$work/mouse.log" "picture 1:" 10
xdotool mousemove 100 100
sleep 0.3
check "with mouse=1 a long mouse move does not end it" kill -0 "$hack_pid"
xdotool click 1
check "... and a click does" ended

# --- a window of its own with --steer: Right the next picture, Left back, P pauses ----------
# An interval long enough for the steps, short enough for the first picture (which waits it).
printf '[Screen Saver.Lumio]\n' >"$ini"
start_hack "$work/steer.log" --path "$pics" --interval 5 --steer
check "--steer: its own window presents a picture" wait_for "$work/steer.log" "picture 1:" 10
shot steer1
first=$(pixel steer1 $((screen_w / 2)) $((screen_h / 2)))
xdotool key Right
check "--steer: Right shows the next picture at once" wait_for "$work/steer.log" "picture 2:" 3
shot steer2
second=$(pixel steer2 $((screen_w / 2)) $((screen_h / 2)))
check "--steer: ... the other one ($first, then $second)" \
  bash -c "[ '$second' != '$first' ] && [ '$second' != black ]"
xdotool key Left
check "--steer: Left goes back" wait_for "$work/steer.log" "picture 3:" 3
shot steer3
check "--steer: ... to the first picture" [ "$(pixel steer3 $((screen_w / 2)) $((screen_h / 2)))" = "$first" ]
xdotool key Left
sleep 0.3
check "--steer: at the first picture Left does nothing" not grep -q "picture 4:" "$work/steer.log"
xdotool key p
sleep 0.3
shot steer4
paused_mark() {
  $convert "$work/$1.png" -crop "60x24+6+$((screen_h - 30))" -format '%c' histogram:info: |
    grep -q '#FFFFFF'
}
check "--steer: P writes the paused mark in the lower left corner" paused_mark steer4
check "--steer: ... which was not there before" not paused_mark steer3
xdotool key p Right
check "--steer: P again and Right go on" wait_for "$work/steer.log" "picture 4:" 3
xdotool mousemove 10 10
check "--steer: a mouse move still ends it" ended
wait "$hack_pid"
start_hack "$work/steer-key.log" --path "$pics" --interval 0 --steer
wait_for "$work/steer-key.log" "picture 1:" 10
xdotool key q
check "--steer: any other key still ends it" ended

# --- a window of its own that changes size: the next picture is centred in the new size ----
start_hack "$work/resize.log" --path "$pics" --interval 1 --repeat
wait_for "$work/resize.log" "picture 1:" 10
own_window=$(xdotool search --name '^Lumio$' | head -1)
xdotool windowsize "$own_window" 500 300
sleep 0.2
shown=$(grep -c "picture" "$work/resize.log")
wait_for "$work/resize.log" "picture $((shown + 1)):" 10
shot resized
inside=$(pixel resized 250 150)
read -r l t w h c <<<"$(centred "$inside" 0 0 500 300)"
check "after a resize the next picture is centred in the new size" is_placed resized "$l" "$t" "$w" "$h" "$c"
end_hack

# --- no folder set up: the user's pictures folder, and where it looked when that is empty --
home=$work/home
mkdir -p "$home/Pictures/trip"
cp "$pics/red.bmp" "$home/Pictures/trip/"
HOME=$home XDG_CONFIG_HOME=$home/.config start_hack "$work/default.log" --interval 0
check "no folder set up: it says it shows ~/Pictures" \
  wait_for "$work/default.log" "showing $home/Pictures" 5
check "... and shows its pictures" wait_for "$work/default.log" "picture 1:.*$home/Pictures/trip/red.bmp" 10
end_hack
rm -r "$home/Pictures/trip"
HOME=$home XDG_CONFIG_HOME=$home/.config start_hack "$work/nothing.log" --interval 0
check "nothing to show: it says where it looked" \
  wait_for "$work/nothing.log" "nothing to show in $home/Pictures, $home/.config/lumio" 10
end_hack

# --- --fullscreen on two monitors: Xephyr's two 640 x 480 screens joined by Xinerama -------
# Each "monitors" value judged by one screenshot taken after the root window was painted
# magenta, which must show nowhere. The walk lists blue.jpg first.
if command -v Xephyr >/dev/null && command -v xsetroot >/dev/null; then
  saved_display=$DISPLAY
  DISPLAY=$saved_display Xephyr -displayfd 4 -screen 640x480+0+0 -screen 640x480+640+0 \
    +xinerama -nolisten tcp 4>"$work/xephyr.fd" >"$work/xephyr.log" 2>&1 &
  xephyr_pid=$!
  started+=("$xephyr_pid")
  for _ in $(seq 50); do [ -s "$work/xephyr.fd" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$work/xephyr.fd")
  desktop_shown() {
    [ "$($convert "$work/$1.png" -fuzz 4% -fill white -opaque '#ff00ff' -fill black \
      +opaque white -format '%[fx:mean]' info:)" != 0 ]
  }
  # monitors_run VALUE: the first picture on screen, the root painted, a screenshot.
  monitors_run() {
    start_hack "$work/monitors$1.log" --fullscreen --path "$pics" --interval 5 --monitors "$1"
    wait_for "$work/monitors$1.log" "picture [0-9]*:" 10
    xsetroot -solid '#ff00ff'
    sleep 0.3
    shot "monitors$1"
    end_hack
  }
  monitors_run 0
  check "monitors 0: the show on the primary monitor" [ "$(pixel monitors0 320 240)" = blue ]
  check "monitors 0: the other monitor is black" [ "$(pixel monitors0 960 240)" = black ]
  check "monitors 0: nothing of the desktop" not desktop_shown monitors0
  monitors_run 1
  check "monitors 1: a show on the primary monitor" [ "$(pixel monitors1 320 240)" = blue ]
  check "monitors 1: the other's show starts with the next picture" \
    [ "$(pixel monitors1 960 240)" = red ]
  monitors_run 2
  check "monitors 2: the same picture centred on each monitor" \
    is_placed monitors2 800 140 320 200 blue
  check "monitors 2: ... and on the primary" is_placed monitors2 160 140 320 200 blue
  check "monitors 2: nothing of the desktop" not desktop_shown monitors2
  monitors_run 3
  check "monitors 3: one picture centred across both" is_placed monitors3 480 140 320 200 blue
  check "monitors 3: nothing of the desktop" not desktop_shown monitors3
  kill "$xephyr_pid" 2>/dev/null
  export DISPLAY=$saved_display
fi


# --- --fade: several screenshots within one fade show a mix of the two pictures --------------
start_hack "$work/fade.log" -root --path "$pics" --interval 1 --fade 1500 --repeat
check "--fade presents a first picture" wait_for "$work/fade.log" "picture 1:" 10
mixes=0
for i in $(seq -w 40); do
  shot "fade$i"
  read -r r g b <<<"$($convert "$work/fade$i.png" -format \
    "%[fx:int(255*p{320,240}.r)] %[fx:int(255*p{320,240}.g)] %[fx:int(255*p{320,240}.b)]" info:)"
  [ "$r" -ge 40 ] && [ "$r" -le 215 ] && [ "$b" -ge 40 ] && [ "$b" -le 215 ] && mixes=$((mixes + 1))
  sleep 0.05
done
check "--fade: several screenshots within a fade mix red and blue ($mixes of 40)" [ "$mixes" -ge 3 ]
end_hack

# --- --motion: the picture pans and zooms inside its place, once a picture ---------------------
mkdir -p "$work/motion"
$convert -size 320x240 pattern:checkerboard -fill red -draw 'circle 160,120 160,40' \
  "$work/motion/board.png"
start_hack "$work/motion.log" -root --path "$work/motion" --interval 5 --motion
check "--motion presents the picture" wait_for "$work/motion.log" "picture 1:" 10
moved=0
previous=
for i in $(seq -w 10); do
  shot "motion$i"
  area=$($convert "$work/motion$i.png" -crop 320x240+160+120 +repage -format '%#' info:)
  [ -n "$previous" ] && [ "$area" != "$previous" ] && moved=$((moved + 1))
  previous=$area
  sleep 0.2
done
check "--motion: the picture moves between screenshots ($moved of 9)" [ "$moved" -ge 5 ]
check "--motion: outside its place the screen stays black" \
  bash -c "[ \"\$($convert '$work/motion10.png' -crop 1x240+159+120 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)\" = 0 ]"
check "--motion: one trace line for the picture, not one a step" \
  bash -c "[ \$(grep -c 'picture [0-9]*:' '$work/motion.log') -eq 1 ]"
end_hack

# --- the install target puts the hack and its settings file where XScreenSaver looks --------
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
