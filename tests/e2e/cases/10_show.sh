# The full-screen show: pictures centred on black one after the other, the caption, and what
# the run leaves in Lumio.ini.

# The picture whose colour is at the screen's centre, when it sits centred on black.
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

write_ini "path1=$pics_win" "interval=1" "count1=0"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
# Screenshots first, judged afterwards, so that none of the one-second displays is missed. The
# last picture of the folder gives way to the idle icon on the next tick, so three of the four
# stay on screen for the whole interval.
for i in $(seq -w 24); do
  shot "show-$i"
  sleep 0.15
done
shown=()
previous=
for s in "$shots"/show-*.png; do
  p=$(picture_on_screen "$s")
  if [ -n "$p" ] && [ "$p" != "$previous" ]; then
    shown+=("$p")
    cp "$s" "$shots/picture-${#shown[@]}-$p.png"
  fi
  previous=$p
done
echo "      pictures in the order shown: ${shown[*]:-none}"
check "/s: the first picture is drawn centred on black" [ ${#shown[@]} -ge 1 ]
check "/s: after the interval the next picture replaces it" [ ${#shown[@]} -ge 2 ]
distinct=$(printf '%s\n' "${shown[@]}" | sort -u | wc -l)
check "/s: at least three of the four pictures stay on screen, none twice" \
  [ ${#shown[@]} -ge 3 -a "$distinct" = ${#shown[@]} ]
check "/s: BMP and JPEG pictures are among them" \
  grep -qE '(red|blue).*(green|yellow)|(green|yellow).*(red|blue)' <<<"${shown[*]}"
xdotool key space
check "/s: a key press ends the show" wait_gone Lumio 5
settle
check "after pictures were shown: count1 holds the position (4)" [ "$(ini_value count1)" = 4 ]
check "after pictures were shown: \"last\" names a picture of the folder" \
  grep -qF "last=$pics_win\\" "$ini"
check "after pictures were shown: \"active\" is path 1" [ "$(ini_value active)" = 1 ]
check "after pictures were shown: \"max\" is written (4)" [ "$(ini_value max)" = 4 ]

# "name" 1: the last-file text, black on white, over the picture's lower left corner.
# Two pictures, so that the first stays for the interval.
mkdir -p "$work/caption"
$convert -size 640x300 xc:'#808080' BMP3:"$work/caption/wide1.bmp"
cp "$work/caption/wide1.bmp" "$work/caption/wide2.bmp"
write_ini "path1=Z:${work//\//\\}\\caption" "interval=1" "name=1"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
for _ in $(seq 40); do
  shot caption
  picture_centred "$last_shot" 640 300 128 128 128 && break
  sleep 0.2
done
check "name=1: the picture is centred" picture_centred "$last_shot" 640 300 128 128 128
# The picture spans (192, 234)-(832, 534); the caption's bottom sits on the picture's bottom.
check "name=1: caption at the picture's lower left" caption_at "$last_shot" 192 522 200 10
check "name=1: no caption above it" is_colour "$last_shot" 200 500 128 128 128
xdotool click 1
check "/s: a mouse click ends the show" wait_gone Lumio 5
settle
