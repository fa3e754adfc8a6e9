# Mouse rules of the full-screen show. With a long interval nothing is displayed before the
# mouse ends the run, so the saved count stays as it was.

write_ini "path1=$pics_win" "interval=60" "count1=7"
# The first mouse move (Wine sends one as the window appears) anchors at the cursor position.
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
sleep 1.5
xdotool mousemove $((screen_w / 2 + 6)) $((screen_h / 2 + 8))
sleep 1
check "mouse: moving 6 right and 8 down keeps the show" window_present Lumio
xdotool mousemove $((screen_w / 2 + 7)) $((screen_h / 2 + 8))
check "mouse: moving 7 right and 8 down ends it" wait_gone Lumio 5
settle
check "a run ended before the first display leaves count1 at 7" [ "$(ini_value count1)" = 7 ]
check "a run ended before the first display names no picture in \"last\"" \
  [ -z "$(ini_value last)" ]

write_ini "path1=$pics_win" "interval=60" "mouse=1"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
sleep 1
xdotool mousemove 50 50
sleep 0.5
xdotool mousemove 900 700
sleep 1
check "mouse=1: a large move keeps the show" window_present Lumio
# System keys are not among the closing keys, and the close command of Alt+F4 is swallowed.
xdotool key F10
sleep 1
check "F10 keeps the full-screen show" window_present Lumio
xdotool keydown alt key F4
sleep 1
check "Alt+F4: its close command is swallowed while Alt is held" window_present Lumio
xdotool keyup alt
check "Alt+F4: releasing Alt (a plain key release) ends the show" wait_gone Lumio 5
settle

write_ini "path1=$pics_win" "interval=60" "mouse=1"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
sleep 1
xdotool key Escape
check "mouse=1: a key press still ends it" wait_gone Lumio 5
settle
