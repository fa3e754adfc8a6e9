# Where the settings are kept: %APPDATA%\Lumio\Lumio.ini, made by the first save; the Windows
# directory's Lumio.ini is read while there is none; a save that fails is reported.

ok_button=(212 160)
stretch_at=(24 90)

# open_dialog_and_ok [<text for Stretch>]: /c, optionally a new Stretch, then OK.
open_dialog_and_ok() {
  launch /c
  wait_window Lumio 15
  sleep 0.5
  [ $# -gt 0 ] && type_into Lumio "${stretch_at[@]}" "$1"
  click_dialog Lumio "${ok_button[@]}"
}

rm -rf "$user_ini_dir"
rm -f "$old_ini"
open_dialog_and_ok 4
wait_gone Lumio 5
settle
check "no Lumio.ini anywhere: OK in the dialog makes the per-user file" [ -f "$ini" ]
check "no Lumio.ini anywhere: nothing is written to the Windows directory" [ ! -e "$old_ini" ]
check "no Lumio.ini anywhere: the per-user file holds the new Stretch (4)" \
  [ "$(ini_value stretch)" = 4 ]
open_dialog_and_ok
wait_gone Lumio 5
settle
check "the next start reads the per-user file: OK without a change keeps Stretch 4" \
  [ "$(ini_value stretch)" = 4 ]

# Only the Windows directory's file, as an older installation left it.
rm -rf "$user_ini_dir"
write_ini_file "$old_ini" "path1=$pics_win" "interval=1" "count1=0" "offset=data"
cp "$old_ini" "$work/old.ini"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
sleep 3
xdotool key space
wait_gone Lumio 5
settle
check "only the old file: its search path is used (\"last\" names a picture of it)" \
  grep -qF "last=$pics_win\\" "$ini"
check "only the old file: the show's save goes to the per-user file (count1 above 0)" \
  [ "$(ini_value count1)" -gt 0 ]
check "only the old file: keys the saver never writes carry over (offset=data)" \
  [ "$(ini_value offset)" = data ]
check "only the old file: it is left byte for byte" cmp -s "$old_ini" "$work/old.ini"

# A per-user folder that cannot be written. Permissions do not bind root, so there the folder is
# made immutable as well (or, where chattr is not supported, a file takes the folder's place).
rm -rf "$user_ini_dir"
mkdir -p "$user_ini_dir"
chmod 555 "$user_ini_dir"
[ "$(id -u)" -eq 0 ] && chattr +i "$user_ini_dir" 2>/dev/null
if touch "$user_ini_dir/.probe" 2>/dev/null; then
  rm -f "$user_ini_dir/.probe"
  chmod 755 "$user_ini_dir"
  rmdir "$user_ini_dir"
  echo "a file in the folder's place" >"$user_ini_dir"
fi
open_dialog_and_ok 2
box=
for _ in $(seq 50); do
  # The message box is the second window titled "Lumio", smaller than the dialog.
  box=$(xwininfo -root -tree 2>/dev/null | grep -F '"Lumio": ("lumio.scr"' |
    awk '{ split($5, size, "+"); split(size[1], wh, "x"); if (wh[2] < 200) print $1 }' | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
check "a save into a folder that cannot be written shows a message box" [ -n "$box" ]
sleep 1
# The box is taken from its own window: the root window's image shows it black under Xvfb.
last_shot=$shots/save-failed.png
[ -n "$box" ] && xwd -id "$box" -display "$DISPLAY" 2>/dev/null | $convert xwd:- png:"$last_shot"
check "the message box shows its text" area_has_content "$last_shot" 0 0 300 80
xdotool key Return
check "the message box's OK ends the dialog" wait_exit "$launched" 8
settle
chattr -i "$user_ini_dir" 2>/dev/null
chmod 755 "$user_ini_dir" 2>/dev/null
check "nothing was written in its place" [ ! -e "$ini" ]
rm -rf "$user_ini_dir"
