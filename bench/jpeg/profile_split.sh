#!/bin/sh
# Where our decoder's time goes on one file: perf samples (software clock, so it works without
# hardware counters) of jpeg_compare --ours-only, summed by stage and scaled to milliseconds a
# picture with the median time from a timed run.
#   bench/jpeg/profile_split.sh build/native/bench/jpeg/jpeg_compare photo_420.jpg [CORE]
# Stages by function: entropy = Huffman decoding with the block loop it is inlined into (and
# the progressive scan loop); transform = both inverse DCT passes; output = chroma terms,
# colour conversion, stores; other = the rest (allocation, page faults, clearing).
set -eu
compare=$1
file=$2
core=${3:-3}
data=$(mktemp /tmp/profile_split.XXXXXX)
ms=$(taskset -c "$core" "$compare" --rounds 15 --only "$file" | awk -v f="$file" 'index($1, f) { print $(NF-2); exit }')
taskset -c "$core" perf record -q -e cpu-clock -o "$data" "$compare" --ours-only --rounds 40 --only "$file" >/dev/null 2>&1
perf report -i "$data" --stdio --sort symbol 2>/dev/null | awk -v ms="$ms" -v f="$file" '
  /^ *[0-9.]+%/ {
    share = $1; sub(/%/, "", share);
    line = $0
    if (line ~ /Colour|Pair|Grey|Terms|ConvertColour|ConvertGrey|OutputMcu|StorePixels|ClearMcus/) output += share
    else if (line ~ /InverseRows|InverseColumns|Samples|RowsFromCoefficients/) transform += share
    else if (line ~ /DecodeJpegImage|DecodeJpegRows|DecodeBlock|DecodeProgressiveBlock|CorrectRange|ProbeNextScan|DecodeSequential|popcount/) entropy += share
    else other += share
    total += share
  }
  END {
    printf "%s (%.2f ms): entropy %.1f ms, transform %.1f ms, output %.1f ms, other %.1f ms\n",
      f, ms, ms * entropy / total, ms * transform / total, ms * output / total, ms * other / total
  }'
rm -f "$data"
