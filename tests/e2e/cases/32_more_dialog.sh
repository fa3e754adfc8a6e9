# The second configuration dialog ("More..."), opened from the first one: its changes are kept
# by its OK and saved by the first dialog's OK. Positions are dialog units of the templates.

more_title="Lumio: More settings"
main_ok=(212 160)
more_button=(264 140)
more_smooth=(15 42)
more_ok=(128 226)

write_ini "path1=$pics_win"

launch /c
wait_window Lumio 15
sleep 0.5
click_dialog Lumio "${more_button[@]}"
check "More...: opens over the dialog" wait_window "$more_title" 10
sleep 1
# Captured from its own window: a capture of the root window under Xvfb shows this dialog's
# area black, although the dialog is drawn (its own window's capture has every control).
more_id=$(xwininfo -root -tree | grep -F "\"$more_title\": (" | awk '{print $1}' | head -n 1)
last_shot=$shots/more.png
xwd -id "$more_id" -display "$DISPLAY" 2>/dev/null | $convert xwd:- png:"$last_shot"
read -r _ _ mw mh <<<"$(window_geometry "$more_title")"
check "More...: shows its controls" area_has_content "$last_shot" 0 0 "$mw" "$mh"
click_dialog "$more_title" "${more_smooth[@]}"
click_dialog "$more_title" "${more_ok[@]}"
check "More...: OK closes it" wait_gone "$more_title" 5
click_dialog Lumio "${main_ok[@]}"
wait_gone Lumio 5
settle
check "More...: smooth turned on there is saved by the dialog's OK" [ "$(ini_value smooth)" = 1 ]
check "More...: the other settings keep their defaults" \
  bash -c "[ '$(ini_value exif)' = 1 ] && [ '$(ini_value png)' = 1 ]"
