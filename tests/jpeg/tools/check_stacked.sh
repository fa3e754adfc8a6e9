#!/usr/bin/env bash
# Decodes each file of stacked JPEG pieces in the JPEG fixtures' malformed/ folder with
# lumio-decode, zoomed and shrunk for a 1920 x 1080 screen, and prints its time and memory. Work
# that grew with the square of the piece count took 10 and 30 s here; each must now end within
# 5 s (it takes a fraction of one when the machine is not busy).
set -u
tool=$1
folder=$2
failed=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for file in "$folder"/stacked_pieces_*.jpg; do
  stats=$(mktemp)
  timeout 60 /usr/bin/time -f "%e %M" -o "$stats" "$tool" "$file" -o "$out/picture.bmp" \
    --zoom 1920x1080 --shrink 1 >/dev/null 2>&1
  code=$?
  read -r seconds kilobytes < <(tail -n 1 "$stats") || { seconds=99; kilobytes=0; }
  rm -f "$stats"
  verdict=ok
  if [ "$code" -ne 0 ]; then verdict="exit $code"; fi
  if awk -v s="$seconds" 'BEGIN { exit !(s > 5) }'; then verdict="$seconds s"; fi
  printf '%-44s %6s s  %5d MB  %s\n' "$(basename "$file")" "$seconds" "$((kilobytes / 1024))" \
    "$verdict"
  [ "$verdict" = ok ] || failed=1
done
exit $failed
