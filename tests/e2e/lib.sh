# Helpers of the end-to-end run: the throw-away Wine prefix and X server, starting the module,
# windows, screenshots, pixels and the settings file. Sourced by run.sh.

convert=/usr/bin/convert
screen_w=1024
screen_h=768
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

start_environment() {
  work=$(mktemp -d /tmp/lumio-e2e.XXXXXX)
  shots=$work/shots
  pics=$work/pics
  mkdir -p "$shots" "$pics"
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The dialogs come in the user's interface language, which Wine takes from LANG: the cases
  # run in English unless a launch says otherwise.
  export LANG=C.UTF-8
  unset LC_ALL LC_MESSAGES
  if ! start_xvfb "${E2E_DISPLAY:-$(free_display)}" 24; then
    rm -rf "$work"
    echo "0 passed, 1 failed"
    exit 2
  fi
  wineboot -i >"$work/wineboot.log" 2>&1
  # The module keeps its settings per user, in %APPDATA%\Lumio; the Windows directory's file is
  # only read while that one does not exist.
  local appdata
  appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
  user_ini_dir=$(winepath -u "$appdata" 2>/dev/null)/Lumio
  # Every program of the prefix runs on one Wine desktop the size of the screen: Wine then
  # handles focus and keyboard input itself, which a bare X server without a window manager
  # does not.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d ${screen_w}x${screen_h} /f \
    >/dev/null 2>&1
  # The desktop that wineboot left running is an ordinary one; the next program makes anew.
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  windir=$WINEPREFIX/drive_c/windows
  old_ini=$windir/Lumio.ini
  ini=$user_ini_dir/Lumio.ini
  # The fixtures' folder as the module sees it: Wine maps / to Z:.
  pics_win="Z:${pics//\//\\}"
}

# The first display from :51 up that no X server holds, so that runs side by side (and other
# test suites' servers) never share a screen.
free_display() {
  local n=51
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo ":$n"
}

# start_xvfb <display> <depth>: an X server of the screen's size and that many bits per pixel
# becomes $DISPLAY; $xvfb_pid is its process. False when it could not start.
start_xvfb() {
  export DISPLAY=$1
  Xvfb "$DISPLAY" -screen 0 ${screen_w}x${screen_h}x$2 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.3
  # A display that is already taken would put the run on somebody else's screen.
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb could not start on $DISPLAY (set E2E_DISPLAY to a free display):" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
}

# switch_screen <depth>: a new X server of that depth on the same display; the prefix's
# programs end first, and the next one opens the Wine desktop on the new server.
switch_screen() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  start_xvfb "$DISPLAY" "$1"
}

# The pictures folder of the show cases: two BMP and two JPEG pictures of plain colours, made
# with ImageMagick.
make_pictures() {
  $convert -size 240x160 xc:'#ff0000' BMP3:"$pics/red.bmp"
  $convert -size 120x90 xc:'#0000ff' BMP3:"$pics/blue.bmp"
  $convert -size 200x120 xc:'#00ff00' -quality 95 "$pics/green.jpg"
  $convert -size 160x200 xc:'#ffff00' -quality 95 "$pics/yellow.jpg"
}

stop_environment() {
  wineserver -k >/dev/null 2>&1
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  if [ "${E2E_KEEP:-0}" = 1 ]; then
    echo "kept $work"
  else
    rm -rf "$work"
  fi
}


# write_ini_file <file> <key=value>...: a settings file with the system's line ends.
write_ini_file() {
  local file=$1
  shift
  mkdir -p "$(dirname "$file")"
  {
    printf '[Screen Saver.Lumio]\r\n'
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } >"$file"
}

# The per-user settings file, the one the module reads and writes.
write_ini() {
  write_ini_file "$ini" "$@"
}

ini_value() {
  sed -n "s/^$1=\(.*\)\r\$/\1/p" "$ini" | head -n 1
}

# Starts the module with a command line; $launched is its process.
launch() {
  launch_program "$scr" "$@"
}

launch_program() {
  wine "$@" >>"$work/wine.log" 2>&1 &
  launched=$!
}

# wait_exit <pid> <seconds>: true when the process ended in time.
wait_exit() {
  local pid=$1 tenths=$(($2 * 10))
  for _ in $(seq "$tenths"); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for the last launch to end; one that hangs ends everything in the prefix.
settle() {
  if ! wait_exit "$launched" 8; then
    echo "      the last launch hung: ending the prefix"
    wineserver -k >/dev/null 2>&1
    wait_exit "$launched" 5
  fi
}

# A window of the module with this title exists.
window_present() {
  xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\": (\"lumio.scr\""
}

# wait_window <title> <seconds>
wait_window() {
  local tenths=$(($2 * 10))
  for _ in $(seq "$tenths"); do window_present "$1" && return 0; sleep 0.1; done
  return 1
}

# wait_gone <title> <seconds>
wait_gone() {
  local tenths=$(($2 * 10))
  for _ in $(seq "$tenths"); do window_present "$1" || return 0; sleep 0.1; done
  return 1
}

# "x y width height" of the module's window with that title (frame included).
window_geometry() {
  xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (\"lumio.scr\"" | head -n 1 |
    sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\3 \4 \1 \2/'
}

# The folder picker's title in each language of the dialogs.
picker_title_en="Select a folder"
picker_title_ja="ﾌｫﾙﾀﾞｰの選択"

# Size in dialog units of each dialog template, to turn dialog units into pixels whatever font
# the dialog got.
template_size() {
  case $1 in
    Lumio) echo 286 171 ;;
    "About Lumio") echo 190 66 ;;
    "Lumio: More settings" | "Lumio: その他の設定") echo 200 236 ;;
    *) echo 255 235 ;;  # the folder picker
  esac
}

# click_dialog <title> <x> <y>: a click at dialog units (x, y) of the dialog's client area. The
# Wine desktop's frames put the client area 3 pixels in from the sides and 22 below the top.
click_dialog() {
  local title=$1 dx=$2 dy=$3 x y w h tw th
  read -r x y w h <<<"$(window_geometry "$title")"
  read -r tw th <<<"$(template_size "$title")"
  xdotool mousemove $((x + 3 + dx * (w - 6) / tw)) $((y + 22 + dy * (h - 25) / th)) click 1
  sleep 0.4
}

# Replaces the text of the edit at dialog units (dx, dy) with text.
type_into() {
  click_dialog "$1" "$2" "$3"
  xdotool key End shift+Home BackSpace
  xdotool type --delay 40 "$4"
}

shot() {
  last_shot=$shots/$1.png
  xwd -root -display "$DISPLAY" 2>/dev/null | $convert xwd:- png:"$last_shot"
}

# "r g b" of one pixel of a screenshot.
pixel() {
  $convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# is_colour <shot> <x> <y> <r> <g> <b>: within 12 per channel (JPEG pictures are lossy).
is_colour() {
  local r g b
  read -r r g b <<<"$(pixel "$1" "$2" "$3")"
  [ $((r > $4 ? r - $4 : $4 - r)) -le 12 ] && [ $((g > $5 ? g - $5 : $5 - g)) -le 12 ] &&
    [ $((b > $6 ? b - $6 : $6 - b)) -le 12 ]
}

# picture_centred <shot> <width> <height> <r> <g> <b>: the picture fills its centred rectangle
# and the screen is black around it.
picture_centred() {
  local s=$1 w=$2 h=$3 x=$(((screen_w - $2) / 2)) y=$(((screen_h - $3) / 2))
  is_colour "$s" $((x + 1)) $((y + 1)) "$4" "$5" "$6" &&
    is_colour "$s" $((x + w - 2)) $((y + h - 2)) "$4" "$5" "$6" &&
    is_colour "$s" $((x - 2)) $((y + h / 2)) 0 0 0 &&
    is_colour "$s" $((x + w + 1)) $((y + h / 2)) 0 0 0 &&
    is_colour "$s" $((x + w / 2)) $((y - 2)) 0 0 0 &&
    is_colour "$s" $((x + w / 2)) $((y + h + 1)) 0 0 0 &&
    is_colour "$s" 5 5 0 0 0 && is_colour "$s" $((screen_w - 5)) $((screen_h - 5)) 0 0 0
}

# The picture of make_pictures whose colour is at the screen's centre, when it sits centred on
# black.
picture_on_screen() {
  local name w h r g b
  while read -r name w h r g b; do
    if is_colour "$1" $((screen_w / 2)) $((screen_h / 2)) "$r" "$g" "$b" &&
      picture_centred "$1" "$w" "$h" "$r" "$g" "$b"; then
      echo "$name"
      return
    fi
  done <<'PICTURES'
red 240 160 255 0 0
blue 120 90 0 0 255
green 200 120 0 255 0
yellow 160 200 255 255 0
PICTURES
}

# record_show <name>: screenshots of the running show over about six seconds, taken first and
# judged afterwards so that none of the one-second displays is missed; $shown lists the
# pictures of make_pictures in the order they appeared, and the first shot of each is kept as
# <name>-picture-<n>-<colour>.png.
record_show() {
  local s p previous=
  for i in $(seq -w 24); do
    shot "$1-$i"
    sleep 0.15
  done
  shown=()
  for s in "$shots/$1"-[0-9]*.png; do
    p=$(picture_on_screen "$s")
    if [ -n "$p" ] && [ "$p" != "$previous" ]; then
      shown+=("$p")
      cp "$s" "$shots/$1-picture-${#shown[@]}-$p.png"
    fi
    previous=$p
  done
}

# Mean brightness (0..1) and darkest value of an area of a screenshot.
area_stats() {
  $convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format "%[fx:mean] %[fx:minima]" info:
}

# A caption strip: mostly white with black text in it.
caption_at() {
  local mean darkest
  read -r mean darkest <<<"$(area_stats "$@")"
  awk -v m="$mean" -v d="$darkest" 'BEGIN { exit !(m > 0.6 && d < 0.2) }'
}

# Something is drawn in the area: it is not one flat colour.
area_has_content() {
  local mean darkest
  read -r mean darkest <<<"$(area_stats "$@")"
  awk -v m="$mean" -v d="$darkest" 'BEGIN { exit !(m - d > 0.02) }'
}

# fade_show <label> <ini lines...>: a show of a red and a blue picture of one size with
# "fade" 1500, 40 screenshots 0.1 s apart; $blends counts those whose centre is a mix of red
# and blue (each kept as <label>-blend-<n>.png). Ended by a key press.
fade_show() {
  local label=$1 s r g b
  shift
  mkdir -p "$work/fade"
  $convert -size 300x200 xc:'#ff0000' BMP3:"$work/fade/1red.bmp"
  $convert -size 300x200 xc:'#0000ff' BMP3:"$work/fade/2blue.bmp"
  write_ini "path1=Z:${work//\//\\}\\fade" "interval=2" "fade=1500" "repeat=1" "$@"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  launch /s
  wait_window Lumio 15
  for i in $(seq -w 40); do
    shot "$label-$i"
    sleep 0.1
  done
  blends=0
  for s in "$shots/$label"-[0-9]*.png; do
    read -r r g b <<<"$(pixel "$s" $((screen_w / 2)) $((screen_h / 2)))"
    if [ "$r" -ge 40 ] && [ "$r" -le 215 ] && [ "$b" -ge 40 ] && [ "$b" -le 215 ] &&
      [ "$g" -le 12 ]; then
      blends=$((blends + 1))
      cp "$s" "$shots/$label-blend-$blends.png"
    fi
  done
  echo "      $label: $blends of 40 screenshots show a mix of red and blue"
  xdotool key space
  wait_gone Lumio 5
  settle
}

# motion_show <label> <ini lines...>: a show of two copies of a 320 x 240 picture with detail (a
# checkerboard with a red disc) and "motion" 1 over a 4 s interval, 12 screenshots 0.25 s
# apart from the first picture's display on; $moved counts those whose picture area differs from the one before, $filled those
# whose picture area has no black pixel at its four corners (the view never shows past the
# picture's edges) while the screen outside it stays black. Ended by a key press.
motion_show() {
  local label=$1 previous="" area x y s
  shift
  mkdir -p "$work/motion"
  $convert -size 320x240 pattern:checkerboard -fill red -draw 'circle 160,120 160,40' \
    BMP3:"$work/motion/1board.bmp"
  cp "$work/motion/1board.bmp" "$work/motion/2board.bmp"
  write_ini "path1=Z:${work//\//\\}\\motion" "interval=4" "motion=1" "repeat=1" "$@"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  launch /s
  wait_window Lumio 15
  x=$(((screen_w - 320) / 2))
  y=$(((screen_h - 240) / 2))
  for _ in $(seq 50); do
    shot "$label-wait"
    is_colour "$last_shot" $((x + 160)) $((y + 120)) 255 0 0 && break
    sleep 0.2
  done
  moved=0
  filled=0
  for i in $(seq -w 12); do
    shot "$label-$i"
    s=$last_shot
    area=$($convert "$s" -crop "320x240+$x+$y" +repage -format '%#' info:)
    if [ -n "$previous" ] && [ "$area" != "$previous" ]; then moved=$((moved + 1)); fi
    previous=$area
    if ! is_colour "$s" "$x" "$y" 0 0 0 && ! is_colour "$s" $((x + 319)) "$y" 0 0 0 &&
      ! is_colour "$s" "$x" $((y + 239)) 0 0 0 && ! is_colour "$s" $((x + 319)) $((y + 239)) 0 0 0 &&
      is_colour "$s" $((x - 1)) $((y + 120)) 0 0 0 && is_colour "$s" $((x + 320)) $((y + 120)) 0 0 0 &&
      is_colour "$s" $((x + 160)) $((y - 1)) 0 0 0 && is_colour "$s" $((x + 160)) $((y + 240)) 0 0 0; then
      filled=$((filled + 1))
    fi
    sleep 0.25
  done
  echo "      $label: the picture moved in $moved of 11 steps; $filled of 12 screenshots filled its place alone"
  xdotool key space
  wait_gone Lumio 5
  settle
}
