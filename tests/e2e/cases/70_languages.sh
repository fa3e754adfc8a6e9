# The dialogs in the user's interface language (Wine takes it from LANG): English, Japanese, and
# English for a language that has no dialogs of its own. Screenshots of the configuration
# dialog, the folder picker, the About dialog and the second dialog are kept as
# language-<label>-*.png.

# language_run <label> <LANG> <the picker's title> <the second dialog's title>
language_run() {
  local label=$1 lang=$2 title=$3 x y w h
  write_ini "path1=$pics_win" "count1=2"
  # (The shell itself may lack the locale and says so: only Wine's reading of LANG matters.)
  { LANG=$lang LC_ALL=$lang launch /c; } 2>/dev/null
  check "$label: the dialog \"Lumio\" opens" wait_window Lumio 15
  sleep 0.5
  shot "language-$label-dialog"
  read -r x y w h <<<"$(window_geometry Lumio)"
  # The column headings above the paths: dialog units (25, 6) to (279, 14).
  check "$label: the dialog's labels are drawn" \
    area_has_content "$last_shot" $((x + 3 + 25 * (w - 6) / 286)) $((y + 22 + 6 * (h - 25) / 171)) \
    $((250 * (w - 6) / 286)) $((8 * (h - 25) / 171))
  click_dialog Lumio 15 22
  check "$label: the folder picker opens titled \"$title\"" wait_window "$title" 10
  sleep 1
  shot "language-$label-picker"
  read -r x y w h <<<"$(window_geometry "$title")"
  # The labels above the tree and the list: dialog units (7, 5) to (248, 13).
  check "$label: the picker's labels are drawn" \
    area_has_content "$last_shot" $((x + 3 + 7 * (w - 6) / 255)) $((y + 22 + 5 * (h - 25) / 235)) \
    $((241 * (w - 6) / 255)) $((8 * (h - 25) / 235))
  click_dialog "$title" 223 225
  check "$label: the picker's Cancel closes it" wait_gone "$title" 5
  click_dialog Lumio 271 160
  wait_window "About Lumio" 10
  sleep 0.5
  shot "language-$label-about"
  click_dialog "About Lumio" 95 53
  wait_gone "About Lumio" 5
  click_dialog Lumio 264 140
  check "$label: the second dialog opens titled \"$4\"" wait_window "$4" 10
  sleep 1
  # Captured from its own window: the root window's capture shows this dialog black.
  last_shot=$shots/language-$label-more.png
  xwd -id "$(xwininfo -root -tree | grep -F "\"$4\": (" | awk '{print $1}' | head -n 1)" \
    -display "$DISPLAY" 2>/dev/null | $convert xwd:- png:"$last_shot"
  check "$label: the second dialog shows its controls" area_has_content "$last_shot" 0 0 100 100
  xdotool key Escape
  check "$label: Escape closes the second dialog" wait_gone "$4" 5
  click_dialog Lumio 242 160
  check "$label: Cancel closes the dialog" wait_gone Lumio 5
  settle
}

language_run english C.UTF-8 "$picker_title_en" "Lumio: More settings"
language_run japanese ja_JP.UTF-8 "$picker_title_ja" "Lumio: その他の設定"
language_run german de_DE.UTF-8 "$picker_title_en" "Lumio: More settings"
