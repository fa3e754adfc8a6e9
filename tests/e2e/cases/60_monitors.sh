# Two monitors side by side: Xephyr with two 640 x 480 screens joined by Xinerama, on a host
# Xvfb of its own, and Wine taking its monitors from Xinerama (0,0-640,480 and 640,0-1280,480)
# without a virtual desktop. Each "monitors" value is judged by one screenshot taken after the
# root window was painted magenta: none of it may show anywhere. Xephyr takes its pointer and
# keys from the host's windows, which Wine does not see as input here, so each run is ended by
# ending the prefix.

monitors_start() {
  saved_display=$DISPLAY
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  host_display=$(free_display)
  Xvfb "$host_display" -screen 0 1280x480x24 -nolisten tcp >"$work/host.log" 2>&1 &
  host_pid=$!
  for _ in $(seq 50); do
    DISPLAY=$host_display xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  nested_display=$(free_display)
  DISPLAY=$host_display Xephyr "$nested_display" -screen 640x480+0+0 -screen 640x480+640+0 \
    +xinerama -nolisten tcp >"$work/xephyr.log" 2>&1 &
  xephyr_pid=$!
  export DISPLAY=$nested_display
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
}

monitors_stop() {
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  kill "$xephyr_pid" "$host_pid" 2>/dev/null
  wait "$xephyr_pid" "$host_pid" 2>/dev/null
  export DISPLAY=$saved_display
}

# The share of the screenshot's pixels that show the magenta root window.
desktop_share() {
  $convert "$1" -fuzz 4% -fill white -opaque '#ff00ff' -fill black +opaque white \
    -format "%[fx:mean]" info:
}

nothing_of_the_desktop() {
  [ "$(desktop_share "$1")" = 0 ]
}

# A pixel of one of make_pictures' colours (not black). The places looked at lie 50 pixels left
# of a monitor's (or the span's) middle: inside every picture, beside the idle icon.
picture_at() {
  ! is_colour "$1" "$2" "$3" 0 0 0
}

same_colour() {
  [ "$(pixel "$1" "$2" "$3")" = "$(pixel "$1" "$4" "$5")" ]
}

other_colour() {
  ! same_colour "$@"
}

# monitors_shot <label> <ini lines...>: the show started, the root painted, a screenshot once
# a picture is on the primary monitor or the span's middle (at most about 6 s); $last_shot.
monitors_shot() {
  local label=$1
  shift
  write_ini "path1=$pics_win" "interval=2" "$@"
  launch /s
  wait_window Lumio 15
  xsetroot -solid '#ff00ff'
  for _ in $(seq 30); do
    sleep 0.2
    shot "monitors-$label"
    { picture_at "$last_shot" 270 240 || picture_at "$last_shot" 590 240; } && break
  done
  sleep 0.3
  shot "monitors-$label"
  wineserver -k >/dev/null 2>&1
  settle
}

monitors_start
if ! kill -0 "$xephyr_pid" 2>/dev/null; then
  check "two monitors: Xephyr runs on its host" false
else
  monitors_shot 0 "monitors=0"
  check "monitors=0: the show on the primary monitor" picture_at "$last_shot" 270 240
  check "monitors=0: the other monitor is black" is_colour "$last_shot" 910 240 0 0 0
  check "monitors=0: nothing of the desktop anywhere" nothing_of_the_desktop "$last_shot"

  monitors_shot 1 "monitors=1"
  check "monitors=1: a show on the left monitor" picture_at "$last_shot" 270 240
  check "monitors=1: a show on the right monitor" picture_at "$last_shot" 910 240
  check "monitors=1: the right one started with another picture" \
    other_colour "$last_shot" 270 240 910 240
  check "monitors=1: nothing of the desktop anywhere" nothing_of_the_desktop "$last_shot"

  monitors_shot 2 "monitors=2"
  check "monitors=2: the picture on the left monitor" picture_at "$last_shot" 270 240
  check "monitors=2: the same picture on the right one" same_colour "$last_shot" 270 240 910 240
  check "monitors=2: centred on each: black at the edges" is_colour "$last_shot" 645 240 0 0 0
  check "monitors=2: nothing of the desktop anywhere" nothing_of_the_desktop "$last_shot"

  monitors_shot 3 "monitors=3"
  check "monitors=3: one picture centred across both" picture_at "$last_shot" 590 240
  check "monitors=3: black at the primary monitor's middle" is_colour "$last_shot" 270 240 0 0 0
  check "monitors=3: nothing of the desktop anywhere" nothing_of_the_desktop "$last_shot"

  monitors_shot 3-ddraw "monitors=3" "ddraw=1"
  check "monitors=3 ddraw=1: DirectDraw shows on the primary monitor" \
    picture_at "$last_shot" 270 240
  check "monitors=3 ddraw=1: the other monitor is black" is_colour "$last_shot" 910 240 0 0 0
  check "monitors=3 ddraw=1: nothing of the desktop anywhere" nothing_of_the_desktop "$last_shot"

  monitors_shot 2-ddraw "monitors=2" "ddraw=1"
  check "monitors=2 ddraw=1: DirectDraw on the left, GDI on the right, one picture" \
    same_colour "$last_shot" 270 240 910 240
  check "monitors=2 ddraw=1: nothing of the desktop anywhere" nothing_of_the_desktop "$last_shot"
fi
monitors_stop
