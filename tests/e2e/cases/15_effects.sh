# The show's effects through GDI on the 24-bit screen: a cross-fade ("fade") seen in several
# screenshots as a blend of the two pictures, pan and zoom ("motion") moving the picture inside
# its place, and the blurred backdrop ("backdrop") in the bars.

# fade=1500: a red and a blue picture of one size, so the screen's centre goes from red to blue
# through their mixes.
fade_show fade
check "fade=1500: several screenshots within a fade show a blend of the two pictures" [ "$blends" -ge 3 ]
check "fade=1500: outside the pictures the screen stays black" \
  is_colour "$shots/fade-blend-1.png" 5 5 0 0 0

motion_show motion
check "motion=1: the picture moves between screenshots" [ "$moved" -ge 6 ]
check "motion=1: it fills its place and nothing outside it" [ "$filled" -eq 12 ]

# backdrop=1: a picture with detail and bars around it; the bars show a darkened, blurred
# copy, the picture is drawn as it is.
mkdir -p "$work/backdrop"
$convert -size 320x240 gradient:'#ff8000-#0040ff' BMP3:"$work/backdrop/1grad.bmp"
cp "$work/backdrop/1grad.bmp" "$work/backdrop/2grad.bmp"
write_ini "path1=Z:${work//\//\\}\\backdrop" "interval=2" "backdrop=1"
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
launch /s
wait_window Lumio 15
sleep 3
shot backdrop
x=$(((screen_w - 320) / 2))
y=$(((screen_h - 240) / 2))
read -r top_r top_g top_b <<<"$(pixel "$last_shot" $((screen_w / 2)) 5)"
read -r bottom_r bottom_g bottom_b <<<"$(pixel "$last_shot" $((screen_w / 2)) $((screen_h - 5)))"
echo "      backdrop: top bar $top_r $top_g $top_b, bottom bar $bottom_r $bottom_g $bottom_b"
check "backdrop=1: the top bar holds the picture's darkened orange" \
  bash -c "[ $top_r -ge 60 ] && [ $top_r -le 140 ] && [ $top_b -le 60 ]"
check "backdrop=1: the bottom bar holds its darkened blue" \
  bash -c "[ $bottom_b -ge 60 ] && [ $bottom_b -le 140 ] && [ $bottom_r -le 60 ]"
$convert "$work/backdrop/1grad.bmp" "$work/backdrop/expected.png"
$convert "$last_shot" -crop "320x240+$x+$y" +repage "$work/backdrop/shown.png"
check "backdrop=1: the picture itself is unchanged, pixel for pixel" \
  bash -c "[ \"\$($convert '$work/backdrop/expected.png' '$work/backdrop/shown.png' -metric AE -compare -format '%[distortion]' info: 2>/dev/null)\" = 0 ]"
xdotool key space
check "backdrop: a key press ends the show" wait_gone Lumio 5
settle
