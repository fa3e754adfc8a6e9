# The configuration dialog (/c), the About dialog and the folder picker. Positions are dialog
# units of the templates.

dialog_ok=(212 160)
dialog_cancel=(242 160)
dialog_about=(271 160)
stretch_edit=(24 90)
interval_edit=(137 106)
pick_path1=(15 22)
picker_title=$picker_title_en

write_ini "path1=$pics_win" "stretch=1" "interval=3" "count1=5"

launch /c
check "/c: the dialog \"Lumio\" opens" wait_window Lumio 15
sleep 0.5
shot dialog
read -r dx dy dw dh <<<"$(window_geometry Lumio)"
check "/c: the dialog shows its controls" area_has_content "$last_shot" "$dx" "$dy" "$dw" "$dh"
type_into Lumio "${stretch_edit[@]}" 9
click_dialog Lumio "${dialog_ok[@]}"
check "/c: OK closes the dialog" wait_gone Lumio 5
settle
check "/c: 9 typed into Stretch is stored as 5" [ "$(ini_value stretch)" = 5 ]

launch /c
wait_window Lumio 15
sleep 0.5
type_into Lumio "${interval_edit[@]}" abc
click_dialog Lumio "${dialog_ok[@]}"
wait_gone Lumio 5
settle
check "/c: letters typed into Interval are stored as 0" [ "$(ini_value interval)" = 0 ]

cp "$ini" "$work/before-cancel.ini"
launch /c
wait_window Lumio 15
sleep 0.5
type_into Lumio "${stretch_edit[@]}" 3
click_dialog Lumio "${pick_path1[@]}"
check "picker: opens over the dialog" wait_window "$picker_title" 10
sleep 1
shot picker
read -r px py pw ph <<<"$(window_geometry "$picker_title")"
# The tree view: dialog units (7, 15) to (125, 187) of the picker.
check "picker: the tree lists folders" \
  area_has_content "$last_shot" $((px + 3 + 12)) $((py + 22 + 22)) 200 250
click_dialog "$picker_title" 223 225
check "picker: Cancel closes it" wait_gone "$picker_title" 5
click_dialog Lumio "${dialog_about[@]}"
check "About: opens" wait_window "About Lumio" 10
sleep 0.5
shot about
read -r ax ay aw ah <<<"$(window_geometry "About Lumio")"
check "About: shows its icon and text" area_has_content "$last_shot" "$ax" "$ay" "$aw" "$ah"
click_dialog "About Lumio" 95 53
check "About: OK closes it" wait_gone "About Lumio" 5
click_dialog Lumio "${dialog_cancel[@]}"
check "/c: Cancel closes the dialog" wait_gone Lumio 5
settle
check "/c: Cancel after the picker and About leaves Lumio.ini byte for byte" \
  cmp -s "$ini" "$work/before-cancel.ini"

# Choosing the drive root: the picker selects the first drive (C:) as it opens.
launch /c
wait_window Lumio 15
sleep 0.5
click_dialog Lumio "${pick_path1[@]}"
wait_window "$picker_title" 10
sleep 1
click_dialog "$picker_title" 40 21
shot picker-drive
click_dialog "$picker_title" 167 225
wait_gone "$picker_title" 5
shot dialog-drive
click_dialog Lumio "${dialog_ok[@]}"
wait_gone Lumio 5
settle
check "picker: the root of C: is stored as \"C:\"" [ "$(ini_value path1)" = "C:" ]
check "picker: choosing a folder resets count1 to 0" [ "$(ini_value count1)" = 0 ]
