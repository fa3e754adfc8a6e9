#!/usr/bin/env bash
# The real XScreenSaver (Debian's xscreensaver 6) running lumio-x11 on a private Xvfb: an
# ~/.xscreensaver in a throw-away HOME whose only program is the hack, activated and
# deactivated with xscreensaver-command; screenshots show the pictures with their captions
# (the captions come from that HOME's Lumio.ini), and deactivating leaves no lumio-x11 behind.
# XScreenSaver runs no hacks as root, so as root the daemon runs as the user nobody.
#   tests/x11/xscreensaver.sh LUMIO_X11 WORK_DIR     (WORK_DIR is made; screenshots stay there)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
hack=$(realpath "${1:?usage: xscreensaver.sh LUMIO_X11 WORK_DIR}")
work=${2:?usage: xscreensaver.sh LUMIO_X11 WORK_DIR}
mkdir -p "$work"
work=$(realpath "$work")
source "$here/lib.sh"
screen_w=640
screen_h=480

home=$work/home
pics=$work/pics
# A copy beside the pictures: the build folder may sit where the other user cannot reach.
cp "$hack" "$work/lumio-x11"
hack=$work/lumio-x11
make_pictures "$pics"
mkdir -p "$home/.config/lumio"
cat >"$home/.xscreensaver" <<EOT
mode: one
selected: 0
timeout: 0:30:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: $hack --root --path $pics --interval 2 \\n
EOT
# The folder of the command line is the file's own path1, so the run's position is its count.
printf '[Screen Saver.Lumio]\nname=1\npath1=%s\n' "$pics" >"$home/.config/lumio/Lumio.ini"

as_user=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown -R nobody:nogroup "$home"
  chmod 755 "$work" "$pics"
fi
run() { "${as_user[@]}" env -u XDG_CONFIG_HOME HOME="$home" DISPLAY="${DISPLAY:-}" "$@"; }
if ! run test -x "$hack" -a -r "$pics/red.bmp"; then
  echo "FAIL  $user cannot run $hack or read $pics (a folder on the way is private)"
  echo "0 passed, 1 failed"
  exit 1
fi

start_xvfb $screen_w $screen_h
run xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
daemon=$!
finish() {
  run xscreensaver-command -exit >/dev/null 2>&1
  kill "$daemon" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap finish EXIT
for _ in $(seq 100); do run xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done

run xscreensaver-command -activate >/dev/null 2>&1
check "xscreensaver-command -activate starts lumio-x11" \
  bash -c "for _ in \$(seq 100); do pgrep -u $user -x lumio-x11 >/dev/null && exit 0; sleep 0.1; done; exit 1"

# shot_until NAME NOT_COLOUR: screenshots until the centre shows a picture other than NOT_COLOUR.
shot_until() {
  local colour
  for _ in $(seq 60); do
    shot "$1"
    colour=$(pixel "$1" $((screen_w / 2)) $((screen_h / 2)))
    if [ "$colour" = red ] || [ "$colour" = blue ]; then
      [ "$colour" != "$2" ] && { echo "$colour"; return 0; }
    fi
    sleep 0.2
  done
  echo none
}
first=$(shot_until xscreensaver1 none)
read -r l t w h c <<<"$(centred "$first" 0 0 $screen_w $screen_h)"
check "the first picture ($first) is centred on black" is_placed xscreensaver1 "$l" "$t" "$w" "$h" "$c"
check "... with its caption" has_caption xscreensaver1 "$l" $((t + h))
second=$(shot_until xscreensaver2 "$first")
read -r l t w h c <<<"$(centred "$second" 0 0 $screen_w $screen_h)"
check "the next picture ($second) follows, centred" is_placed xscreensaver2 "$l" "$t" "$w" "$h" "$c"
check "... with its caption" has_caption xscreensaver2 "$l" $((t + h))

run xscreensaver-command -deactivate >/dev/null 2>&1
check "xscreensaver-command -deactivate ends lumio-x11" \
  bash -c "for _ in \$(seq 50); do pgrep -u $user -x lumio-x11 >/dev/null || exit 0; sleep 0.1; done; exit 1"
check "the hack saved its position" grep -q '^count1=[1-9]' "$home/.config/lumio/Lumio.ini"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
