# Keys that steer the full-screen show ("keys" 1), drawn by GDI and by DirectDraw: Right the
# next picture at once, Left the one before, P pauses ("Paused" in the lower left corner) and
# resumes, a mouse move still ends it.

# next_picture_after <shot> <picture>: screenshots for up to 3 s until a picture of
# make_pictures other than <picture> is centred on screen; its name in $seen.
next_picture_after() {
  seen=
  for i in $(seq 15); do
    shot "$1"
    seen=$(picture_on_screen "$last_shot")
    [ -n "$seen" ] && [ "$seen" != "$2" ] && return
    sleep 0.2
  done
}

steer_show() {  # steer_show <label> <ini lines...>
  local label=$1 first second
  shift
  write_ini "path1=$pics_win" "interval=5" "keys=1" "$@"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  launch /s
  wait_window Lumio 15
  sleep 5
  next_picture_after "$label-first" none
  first=$seen
  check "$label: a first picture is on screen ($first)" [ -n "$first" ]
  xdotool key Right
  next_picture_after "$label-next" "$first"
  second=$seen
  check "$label: Right shows the next picture at once ($second)" [ -n "$second" ]
  xdotool key Left
  next_picture_after "$label-back" "$second"
  check "$label: Left goes back to the first one ($seen)" [ "$seen" = "$first" ]
  xdotool key Left
  sleep 0.5
  shot "$label-back-again"
  check "$label: at the first picture Left does nothing" \
    [ "$(picture_on_screen "$last_shot")" = "$first" ]
  xdotool key p
  sleep 0.5
  shot "$label-paused"
  check "$label: P writes \"Paused\" in the lower left corner" \
    caption_at "$last_shot" 10 $((screen_h - 22)) 30 10
  sleep 5  # longer than the interval
  shot "$label-still-paused"
  check "$label: paused, the picture stays beyond its interval" \
    [ "$(picture_on_screen "$last_shot")" = "$first" ]
  xdotool key p
  next_picture_after "$label-resumed" "$first"
  check "$label: P again lets the show go on ($seen)" [ "$seen" = "$second" ]
  xdotool mousemove 50 50
  check "$label: a mouse move still ends it" wait_gone Lumio 5
  settle
}

steer_show gdi
steer_show ddraw "ddraw=1"
