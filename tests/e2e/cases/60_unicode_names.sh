# Names in any script: a folder named in Japanese holding pictures named in Japanese, Greek,
# Cyrillic, with an emoji and with Western accented letters, shown under a Western and under a
# Japanese code page (Wine takes it from LANG). Every picture is found, shown and captioned;
# "last" names the picture shown last and "count1" resumes the next run at the right one.
# The Western run keeps path1 in the marked UTF-8 form ("utf8:", "%XX"), the Japanese run in
# code page 932 bytes, as an older version would have written it.

uni_dir=$work/写真
mkdir -p "$uni_dir"
uni_names=("写真の名前.bmp" "Ελλάδα.bmp" "Москва.jpg" "sun 🌞.bmp" "Crème brûlée.bmp")
uni_colours=("255 0 0" "0 255 0" "0 0 255" "255 255 0" "255 0 255")
for i in "${!uni_names[@]}"; do
  read -r r g b <<<"${uni_colours[$i]}"
  $convert -size 640x300 "xc:rgb($r,$g,$b)" -quality 95 "$uni_dir/${uni_names[$i]}"
done
uni_win="Z:${uni_dir//\//\\}"

# The index in uni_names of the picture centred on the shot, or nothing.
uni_picture_on() {
  local i r g b
  for i in "${!uni_colours[@]}"; do
    read -r r g b <<<"${uni_colours[$i]}"
    if picture_centred "$1" 640 300 "$r" "$g" "$b"; then
      echo "$i"
      return
    fi
  done
}

# The "%XX" form of a UTF-8 text, as the module marks what the code page cannot hold.
uni_marked() {
  local h
  printf 'utf8:'
  for h in $(printf '%s' "$1" | od -An -v -tx1); do
    case $h in
      25 | [89a-f]?) printf '%%%s' "${h^^}" ;;
      *) printf "\\x$h" ;;
    esac
  done
}

# The UTF-8 value of a key of the settings file, whichever form it was kept in: "utf8:" and
# "%XX" escapes, or bytes of the code page (charset).
uni_value() {
  python3 - "$ini" "$1" "$2" <<'PY'
import re, sys
path, key, charset = sys.argv[1:]
for line in open(path, 'rb').read().split(b'\r\n'):
    if line.startswith(key.encode() + b'='):
        v = line[len(key) + 1:]
        if v.startswith(b'utf8:'):
            v = re.sub(rb'%([0-9A-F]{2})', lambda m: bytes([int(m.group(1), 16)]), v[5:])
            text = v.decode('utf-8')
        else:
            text = v.decode(charset)
        sys.stdout.write(text)
        break
PY
}

# uni_names_picture <last-file text> <index>: the text names that picture (the caption pieces
# follow its path).
uni_names_picture() {
  case $1 in "$uni_win\\${uni_names[$2]}"*) return 0 ;; esac
  return 1
}

# uni_record <name>: shots over about twelve seconds; $uni_shown lists the indices in the order
# they appeared, and the first shot of each is kept as <name>-<n>.png.
uni_record() {
  local s p previous=
  for i in $(seq -w 50); do
    shot "$1-$i"
    sleep 0.1
  done
  uni_shown=()
  for s in "$shots/$1"-[0-9][0-9].png; do
    p=$(uni_picture_on "$s")
    if [ -n "$p" ] && [ "$p" != "$previous" ]; then
      uni_shown+=("$p")
      cp "$s" "$shots/$1-picture-${#uni_shown[@]}.png"
      # The caption strip, for a look at the names drawn.
      $convert "$s" -crop 640x20+192+514 +repage "$shots/$1-caption-${#uni_shown[@]}.png"
    fi
    previous=$p
  done
}

# uni_run <label> <LANG> <code page charset> <path1 as written>
uni_run() {
  local label=$1 lang=$2 charset=$3 path1=$4 all_captioned=yes s last
  write_ini "path1=$path1" "interval=1" "name=1" "count1=0" "sub1=0"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  LANG=$lang LC_ALL=$lang launch /s
  wait_window Lumio 15
  uni_record "unicode-$label"
  xdotool key space
  wait_gone Lumio 5
  settle
  echo "      $label: pictures in the order shown: ${uni_shown[*]:-none}"
  local distinct
  distinct=$(printf '%s\n' "${uni_shown[@]}" | sort -u | wc -l)
  check "$label: all five pictures named in five scripts are found and shown, none twice" \
    [ "$distinct" = 5 -a ${#uni_shown[@]} = 5 ]
  for s in "$shots/unicode-$label"-picture-*.png; do
    caption_at "$s" 192 522 200 10 || all_captioned=no
  done
  check "$label: every picture carries its caption" [ "$all_captioned" = yes ]
  count=$(ini_value count1)
  last=$(uni_value last "$charset")
  check "$label: count1 holds the position of the fifth picture ($count)" [ "$count" = 5 ]
  check "$label: \"last\" names the picture shown last, in its own script ($last)" \
    uni_names_picture "$last" "${uni_shown[4]:-0}"
  uni_order=("${uni_shown[@]}")

  # The next run passes over the saved count: it starts at the third picture of the walk.
  write_ini "path1=$path1" "interval=1" "name=1" "count1=2" "continued=1" "sub1=0"
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  LANG=$lang LC_ALL=$lang launch /s
  wait_window Lumio 15
  for _ in $(seq 40); do
    shot "unicode-$label-resume"
    [ -n "$(uni_picture_on "$last_shot")" ] && break
    sleep 0.1
  done
  local first
  first=$(uni_picture_on "$last_shot")
  xdotool key space
  wait_gone Lumio 5
  settle
  check "$label: with continued=1 and count1=2 the show resumes at the third picture" \
    [ -n "$first" ] && [ "$first" = "${uni_order[2]:-x}" ]
  last=$(uni_value last "$charset")
  check "$label: after the resumed run \"last\" names that third picture ($last)" \
    uni_names_picture "$last" "${uni_order[2]:-0}"
}

# C.UTF-8 is always there and gives Wine its Western code page (1252).
uni_run western C.UTF-8 CP1252 "$(uni_marked "$uni_win")"
check "western: the folder path stays in the marked form" grep -qF "path1=utf8:Z:" "$ini"
# scripts/test.sh makes the Japanese locale (lumio_locale in scripts/setup.sh).
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  uni_sjis=$(printf '%s' "$uni_win" | iconv -f UTF-8 -t CP932)
  uni_run japanese ja_JP.UTF-8 CP932 "$uni_sjis"
  check "japanese: the folder path stays in code page 932" env LC_ALL=C grep -qF "path1=$uni_sjis" "$ini"
else
  echo "      (no ja_JP.UTF-8 locale: the Japanese code page run is left out)"
fi

# The folder picker and the dialog show and return a path in scripts the code page cannot
# hold: "Ǎ写真 Ωmega" on drive C: sorts first among its folders, so Right and Down select it.
uni_pick="Ǎ写真 Ωmega"
mkdir -p "$WINEPREFIX/drive_c/$uni_pick"

# uni_picker <label> <LANG> <code page charset> <the picker's title in that language>
uni_picker() {
  write_ini "path1=$pics_win" "count1=3"
  LANG=$2 LC_ALL=$2 launch /c
  wait_window Lumio 15
  sleep 0.5
  click_dialog Lumio 15 22
  wait_window "$4" 10
  sleep 1
  click_dialog "$4" 40 21
  xdotool key Right
  sleep 0.5
  xdotool key Down
  sleep 0.8
  shot "unicode-picker-$1"
  click_dialog "$4" 167 225
  wait_gone "$4" 5
  sleep 0.5
  shot "unicode-dialog-$1"
  click_dialog Lumio 212 160
  wait_gone Lumio 5
  settle
  check "$1 picker: a folder named in three scripts is returned and stored unchanged" \
    [ "$(uni_value path1 "$3")" = "C:\\$uni_pick" ]
  check "$1 picker: it is kept in the marked form" grep -qF 'path1=utf8:C:\%C7%8D' "$ini"
}

uni_picker western C.UTF-8 CP1252 "$picker_title_en"
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  uni_picker japanese ja_JP.UTF-8 CP932 "$picker_title_ja"
fi
