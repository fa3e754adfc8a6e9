# Command lines: window mode, the host's preview and settings calls, a second copy, and a
# quoted program path.

write_ini "path1=$pics_win" "interval=0"

launch
check "empty command line: the dialog opens first" wait_window Lumio 15
sleep 0.5
read -r _ _ dialog_w dialog_h <<<"$(window_geometry Lumio)"
click_dialog Lumio 212 160
windowed=no
for _ in $(seq 50); do
  read -r _ _ w h <<<"$(window_geometry Lumio)"
  if [ -n "${w:-}" ] && { [ "$w" != "$dialog_w" ] || [ "$h" != "$dialog_h" ]; }; then
    windowed=yes
    break
  fi
  sleep 0.1
done
check "empty command line: after OK the show runs in a window" [ "$windowed" = yes ]
sleep 1.5
shot windowed
read -r wx wy ww wh <<<"$(window_geometry Lumio)"
xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2)) click 1
sleep 1
check "window mode: a left click keeps the window" window_present Lumio
xdotool click 3
check "window mode: a right click closes it" wait_gone Lumio 5
settle
check "window mode: the pictures were shown in the window (count1 4)" [ "$(ini_value count1)" = 4 ]

# "/a" takes the window-mode path too; Cancel in its dialog ends the program with no window.
launch /a
check "/a: the dialog opens first" wait_window Lumio 15
sleep 0.5
click_dialog Lumio 242 160
check "/a: Cancel ends the program" wait_exit "$launched" 8
check "/a: no window follows a cancelled dialog" wait_gone Lumio 1
settle

# The other spellings of the dialog switch open the dialog alone.
for switch in C -c; do
  launch "$switch"
  wait_window Lumio 15
  sleep 0.5
  read -r _ _ w h <<<"$(window_geometry Lumio)"
  check "$switch: the dialog opens" [ "${w:-0}x${h:-0}" = "${dialog_w}x$dialog_h" ]
  click_dialog Lumio 242 160
  check "$switch: Cancel ends the program" wait_exit "$launched" 8
  settle
done

saw_window=no
launch /p 1234
for _ in $(seq 80); do
  window_present Lumio && saw_window=yes
  kill -0 "$launched" 2>/dev/null || break
  sleep 0.1
done
check "/p 1234: ends by itself" wait_exit "$launched" 1
check "/p 1234: shows no window" [ "$saw_window" = no ]
settle

launch /c:1234
check "/c:1234: the dialog opens" wait_window Lumio 15
sleep 0.5
read -r _ _ w h <<<"$(window_geometry Lumio)"
check "/c:1234: it is the dialog" [ "${w}x$h" = "${dialog_w}x$dialog_h" ]
click_dialog Lumio 242 160
check "/c:1234: Cancel ends the program without a show" wait_exit "$launched" 8
check "/c:1234: no window is left" wait_gone Lumio 1
settle

write_ini "path1=$pics_win" "interval=60"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch s
check "s: the full-screen show starts" wait_window Lumio 15
first=$launched
launch -s
check "a second show (-s) while one runs returns at once" wait_exit "$launched" 10
check "a second show leaves one saver window" \
  [ "$(xwininfo -root -tree | grep -cF '"Lumio": ("lumio.scr"')" = 1 ]
xdotool key Return
wait_gone Lumio 5
launched=$first
settle

mkdir -p "$WINEPREFIX/drive_c/Program Files/Lumio Saver"
cp "$scr" "$WINEPREFIX/drive_c/Program Files/Lumio Saver/Lumio.scr"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch_program 'C:\Program Files\Lumio Saver\Lumio.scr' /S
check "quoted program path with /S: the full-screen show starts" wait_window Lumio 15
read -r _ _ w h <<<"$(window_geometry Lumio)"
check "quoted program path with /S: the window covers the screen" \
  [ "${w:-0}x${h:-0}" = "${screen_w}x${screen_h}" ]
xdotool key Return
wait_gone Lumio 5
settle
