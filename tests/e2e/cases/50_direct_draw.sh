# DirectDraw presentation ("ddraw" 1): the show on the 24-bit screen, on a 16-bit one and on an
# 8-bit one (switched to a 16-bit mode for the run), the caption, the set-up's entries in
# Lumio.ini, and GDI when the DirectDraw library cannot be loaded.

# direct_draw_show <label> <ini lines...>: one show of the four pictures with "ddraw" 1,
# judged by screenshots, ended by a key press.
direct_draw_show() {
  local label=$1
  shift
  write_ini "path1=$pics_win" "interval=1" "ddraw=1" "$@"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  launch /s
  wait_window Lumio 15
  record_show "$label"
  echo "      $label: pictures in the order shown: ${shown[*]:-none}"
  check "$label: a picture is drawn centred on black" [ ${#shown[@]} -ge 1 ]
  check "$label: after the interval the next one replaces it" [ ${#shown[@]} -ge 2 ]
  xdotool key space
  check "$label: a key press ends the show" wait_gone Lumio 5
  settle
}

# No presenter step logged a failure.
no_failed_step() {
  ! grep -qE '^(Blt\.[a-z]+|Lock|Unlock|WaitForVerticalBlank|BltFast)=' "$ini"
}

direct_draw_show ddraw-24
check "ddraw 24 bits: \"Blitter\" is logged" grep -qE '^Blitter=(hardware|no)' "$ini"
check "ddraw 24 bits: \"Surface\" is logged" grep -qE '^Surface=(system|video)' "$ini"
check "ddraw 24 bits: no 16-bit format is logged" [ -z "$(ini_value Position16.R:G:B)" ]
check "ddraw 24 bits: no presenter step failed" no_failed_step

# direct_draw_caption <label>: "name" 1, the caption over the picture's lower left corner,
# written after the copy to the screen. Two pictures, so that the first stays for the interval.
mkdir -p "$work/ddraw-caption"
$convert -size 600x200 xc:'#808080' BMP3:"$work/ddraw-caption/grey1.bmp"
cp "$work/ddraw-caption/grey1.bmp" "$work/ddraw-caption/grey2.bmp"
direct_draw_caption() {
  write_ini "path1=Z:${work//\//\\}\\ddraw-caption" "interval=2" "name=1" "ddraw=1"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  launch /s
  wait_window Lumio 15
  for _ in $(seq 40); do
    shot "$1-caption"
    picture_centred "$last_shot" 600 200 128 128 128 &&
      caption_at "$last_shot" 212 474 200 10 && break
    sleep 0.2
  done
  # The picture spans (212, 284)-(812, 484); the caption's bottom sits on the picture's bottom.
  check "$1 name=1: the picture is centred" picture_centred "$last_shot" 600 200 128 128 128
  check "$1 name=1: caption at the picture's lower left" caption_at "$last_shot" 212 474 200 10
  check "$1 name=1: no caption above it" is_colour "$last_shot" 220 450 128 128 128
  xdotool key space
  wait_gone Lumio 5
  settle
}

direct_draw_caption ddraw-24
fade_show ddraw-24-fade "ddraw=1"
check "ddraw 24 bits, fade=1500: several screenshots within a fade show a blend" [ "$blends" -ge 3 ]
motion_show ddraw-24-motion "ddraw=1"
check "ddraw 24 bits, motion=1: the picture moves between screenshots" [ "$moved" -ge 6 ]
check "ddraw 24 bits, motion=1: it fills its place and nothing outside it" [ "$filled" -eq 12 ]
check "ddraw 24 bits, motion: no presenter step failed" no_failed_step

# The library disabled for the module: the reason is logged and GDI draws the show.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;ddraw=d"
direct_draw_show ddraw-missing
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES%;ddraw=d}
# 7e: the module was not found.
check "ddraw library disabled: \"LoadLibrary\" holds the error (7e)" \
  [ "$(ini_value LoadLibrary)" = 7e ]
check "ddraw library disabled: no DirectDraw surface was made" [ -z "$(ini_value Surface)" ]

switch_screen 16
direct_draw_show ddraw-16
check "ddraw 16 bits: \"Position16.R:G:B\" is 11:5:0" [ "$(ini_value Position16.R:G:B)" = 11:5:0 ]
check "ddraw 16 bits: \"Bits16.R:G:B\" is 5:6:5" [ "$(ini_value Bits16.R:G:B)" = 5:6:5 ]
check "ddraw 16 bits: \"Blitter\" is logged" grep -qE '^Blitter=(hardware|no)' "$ini"
check "ddraw 16 bits: \"Surface\" is logged" grep -qE '^Surface=(system|video)' "$ini"
check "ddraw 16 bits: no presenter step failed" no_failed_step
direct_draw_caption ddraw-16
fade_show ddraw-16-fade "ddraw=1"
check "ddraw 16 bits, fade=1500: several screenshots within a fade show a blend" [ "$blends" -ge 3 ]
check "ddraw 16 bits, fade: no presenter step failed" no_failed_step
motion_show ddraw-16-motion "ddraw=1"
check "ddraw 16 bits, motion=1: the picture moves between screenshots" [ "$moved" -ge 6 ]
check "ddraw 16 bits, motion=1: it fills its place and nothing outside it" [ "$filled" -eq 12 ]
check "ddraw 16 bits, motion: no presenter step failed" no_failed_step

# An 8-bit desktop: the set-up lists the modes and switches to the largest 16-bit one (listed
# after the 32-bit mode of the same size); at the end the mode goes back to 8 bits, so that the
# next run finds an 8-bit desktop again and lists the modes anew.
switch_screen 8
direct_draw_show ddraw-8
check "ddraw 8 bits: every mode is logged" [ -n "$(ini_value EnumModes1)" ]
check "ddraw 8 bits: a 16-bit mode was chosen" [ "$(ini_value Bits16.R:G:B)" = 5:6:5 ]
check "ddraw 8 bits: no mode switch failed" [ -z "$(ini_value SetDisplayMode)" ]
direct_draw_show ddraw-8-again
check "ddraw 8 bits: the next run found the 8-bit mode restored" [ -n "$(ini_value EnumModes1)" ]

switch_screen 24
