#!/usr/bin/env bash
# A fuzzing campaign by hand: builds the libFuzzer flavour (clang-14, ASan + UBSan) and runs every
# target, or the ones named, for SECONDS with WORKERS processes each, over a copy of its seeds;
# with -r, each worker also stops after RUNS executions, which leaves the cores to the slower
# targets once the fast ones have had their share.
# Each target's input limit is set so its large cases fit (stacked JPEG pieces, many GIF images,
# long TIFF chains, whole folder trees), and fuzz/dict/<target>.dict is used where it exists.
# Prints the executions, coverage and findings per target; findings land in build/fuzz/findings.
# -l builds the targets without comparison tracing (build/fuzz-lean): tracing steers the search
# to magic values, which the kept corpora and dictionaries already hold, and its per-pixel
# compares take half to two thirds of a picture target's time; a long campaign gets two to
# three times the runs.
#   fuzz/campaign.sh [-t SECONDS] [-w WORKERS] [-r RUNS] [-l] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
workers=2
max_runs=-1
build=build/fuzz
cmake_flags=()
while getopts "t:w:r:l" option; do
  case $option in
    t) seconds=$OPTARG ;;
    w) workers=$OPTARG ;;
    r) max_runs=$OPTARG ;;
    l) build=build/fuzz-lean; cmake_flags=(-DCMAKE_CXX_FLAGS=-fno-sanitize-coverage=trace-cmp) ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DLUMIO_BUILD_FUZZ=ON \
  -DLUMIO_BUILD_TESTS=OFF -DLUMIO_BUILD_TOOLS=OFF "${cmake_flags[@]}" >/dev/null
cmake --build "$build" -j 6 >/dev/null

max_len() {
  case $1 in
    jpeg | tiff | gif | walk | pcd | png) echo 65536 ;;
    show) echo 131072 ;;
    bmp | mag) echo 16384 ;;
    settings) echo 4096 ;;  # a Lumio.ini with every key and a few other sections is 2 KiB
    *) echo 65536 ;;
  esac
}

if [ $# -eq 0 ]; then
  set -- $(ls "$build"/fuzz/ | sed -n 's/_fuzzer$//p')
fi
findings=build/fuzz/findings
mkdir -p "$findings"
for target in "$@"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=tests/fixtures/$target
  [ -d "$seeds" ] || seeds=tests/fixtures/${target%%_*}  # a family's shared fixtures
  # The seeds, but not malformed/: the replays run those, and some (the stacked JPEG pieces)
  # are slow enough to hold a campaign back.
  [ -d "$seeds" ] && find "$seeds" -type f -not -path '*/malformed/*' -exec cp -n {} "$corpus/" \; \
    2>/dev/null || true
  kept=fuzz/corpus/$target
  [ -d "$kept" ] || kept=fuzz/corpus/${target%%_*}
  [ -d "$kept" ] && cp -rn "$kept/." "$corpus/" 2>/dev/null || true
  # Workers share their finds through the corpus folder every 30 s; listing a folder of
  # thousands of inputs every second (the default) costs a fifth of a small target's time.
  flags=(-max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=2560 -reload=30
         -max_total_time="$seconds" -runs="$max_runs" -print_final_stats=1 -artifact_prefix="$findings/$target-")
  [ -f "fuzz/dict/$target.dict" ] && flags+=(-dict="fuzz/dict/$target.dict")
  logs=build/fuzz/logs/$target
  rm -rf "$logs"
  mkdir -p "$logs"
  for w in $(seq "$workers"); do
    "$build"/fuzz/"${target}"_fuzzer "${flags[@]}" "$corpus" >"$logs/$w.log" 2>&1 &
  done
done
wait
for target in "$@"; do
  runs=$(cat build/fuzz/logs/"$target"/*.log | sed -n 's/^stat::number_of_executed_units: //p' |
    awk '{ s += $1 } END { print s + 0 }')
  cov=$(cat build/fuzz/logs/"$target"/*.log | sed -n 's/.* cov: \([0-9]*\) .*/\1/p' | sort -n |
    tail -n 1)
  found=$(find "$findings" -name "$target-*" | wc -l)
  echo "$target: $runs executions, coverage $cov edges, $found findings"
done
