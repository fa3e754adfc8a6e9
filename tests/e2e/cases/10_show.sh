# The full-screen show: pictures centred on black one after the other, the caption, and what
# the run leaves in Lumio.ini.

write_ini "path1=$pics_win" "interval=1" "count1=0"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
record_show show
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
