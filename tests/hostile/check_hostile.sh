#!/bin/sh
# Writes the hostile files into FOLDER, replays each format's fuzz target over them, then
# decodes every file with lumio-decode and checks that each ends (decoded or refused, never a
# crash) within SECONDS.
#   check_hostile.sh FOLDER SECONDS LUMIO_DECODE QUICKTIME_REPLAY AVI_REPLAY DIRECTOR_MOVIE_REPLAY
#                    DIRECTOR_CAST_REPLAY
set -u
folder=$1 seconds=$2 tool=$3
rm -rf "$folder"
python3 "$(dirname "$0")/make_hostile.py" "$folder" || exit 1
"$4" "$folder/quicktime" || exit 1
"$5" "$folder/avi" || exit 1
"$6" "$folder/director" || exit 1
"$7" "$folder/director" || exit 1
failed=0
for file in "$folder"/*/*; do
  start=$(date +%s%N)
  timeout 60 "$tool" "$file" -o "$folder/picture.bmp" >/dev/null 2>&1
  code=$?
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  verdict=ok
  [ "$code" -gt 2 ] && verdict="exit $code"
  [ "$elapsed" -gt $((seconds * 1000)) ] && verdict="too slow"
  printf '%-22s exit %d  %5d ms  %s\n' "$(basename "$file")" "$code" "$elapsed" "$verdict"
  [ "$verdict" = ok ] || failed=1
done
exit $failed
