#!/usr/bin/env bash
# Decodes every file of tests/fixtures/large (pictures declared just below the 512 MiB cap) with
# lumio-decode, zoomed and shrunk for a 1920 x 1080 screen as the show does, and checks that each
# ends by itself (decoded, refused, or out of memory; never a crash) within 20 s (or the seconds
# given third) and 700 MB.
set -u
tool=$1
folder=$2
limit=${3:-20}
failed=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for file in "$folder"/*; do
  case "$file" in *.py | *.md) continue ;; esac
  stats=$(mktemp)
  timeout 60 /usr/bin/time -f "%e %M" -o "$stats" "$tool" "$file" -o "$out/picture.bmp" \
    --zoom 1920x1080 --shrink 1 >/dev/null 2>&1
  code=$?
  read -r seconds kilobytes < <(tail -n 1 "$stats") || { seconds=99; kilobytes=0; }
  rm -f "$stats"
  verdict=ok
  if [ "$code" -gt 2 ]; then verdict="exit $code"; fi
  if awk -v s="$seconds" -v l="$limit" 'BEGIN { exit !(s > l) }'; then verdict="$seconds s"; fi
  if [ "${kilobytes:-0}" -gt 716800 ]; then verdict="$((kilobytes / 1024)) MB"; fi
  printf '%-36s exit %d  %6s s  %5d MB  %s\n' "$(basename "$file")" "$code" "$seconds" \
    "$((kilobytes / 1024))" "$verdict"
  [ "$verdict" = ok ] || failed=1
done
exit $failed
