#!/usr/bin/env bash
# Source coverage of what a fuzz campaign found: builds the replay programs with clang's
# coverage instrumentation (build/fuzz-coverage), replays each target's campaign corpus
# (build/fuzz/corpus/<target>, from fuzz/campaign.sh) and prints the line and region coverage of
# the code that target is for.
#   fuzz/coverage.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz-coverage
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DLUMIO_BUILD_TESTS=OFF \
  -DLUMIO_BUILD_TOOLS=OFF -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j 6 >/dev/null

# The sources a target is there to reach.
sources() {
  case $1 in
    jpeg) echo src/codecs/jpeg ;;
    exif) echo src/base/exif.cpp src/codecs/jpeg/jpeg_exif.cpp ;;
    gif | bmp | tiff | mag | png) ls src/codecs/still/"$1"* ;;
    pcd) ls src/codecs/still/photo_cd* ;;
    pict | quicktime | avi) ls src/codecs/containers/"$1"* ;;
    director_*) echo src/codecs/director ;;
    walk) echo src/shell ;;
    show) echo src/shell src/pipeline ;;
    settings) echo src/settings src/platform/ini_text.cpp ;;
  esac
}

if [ $# -eq 0 ]; then
  set -- $(ls build/fuzz/corpus/)
fi
printf '%-16s %8s %8s %8s\n' target inputs lines regions
for target in "$@"; do
  corpus=build/fuzz/corpus/$target
  [ -d "$corpus" ] || continue
  profiles=$build/profiles/$target
  rm -rf "$profiles"
  mkdir -p "$profiles"
  LLVM_PROFILE_FILE="$profiles/%p.profraw" "$build/fuzz/${target}_replay" "$corpus" >/dev/null
  llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
  total=$(llvm-cov-14 report "$build/fuzz/${target}_replay" \
    -instr-profile="$profiles/merged.profdata" $(sources "$target") | tail -n 1)
  regions=$(echo "$total" | awk '{ print $4 }')
  lines=$(echo "$total" | awk '{ print $10 }')
  printf '%-16s %8s %8s %8s\n' "$target" "$(find "$corpus" -type f | wc -l)" "$lines" "$regions"
done
