#!/usr/bin/env bash
# Builds every flavour and runs every test: the native suites and corpus replays, the lumio-x11
# end-to-end run on Xvfb, the same suites and replays under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build of the suites under Wine, and the end-to-end tests
# of Lumio.scr under Wine on Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
lumio_install_packages

jobs=$(nproc)
echo "== native build"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIO_BUILD_BENCH=ON >/dev/null
cmake --build build/native -j "$jobs"
echo "== native tests"
ctest --test-dir build/native -j "$jobs" --output-on-failure
echo "== end-to-end tests of lumio-x11 on Xvfb"
tests/x11/run.sh build/native

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer): suites and replays"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize -j "$jobs" --output-on-failure

echo "== Windows build (mingw-w64)"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/windows -j "$jobs"

LUMIO_PRIVATE_XVFB=1 lumio_start_wine
trap lumio_stop_wine EXIT
echo "== Windows tests under Wine"
ctest --test-dir build/windows -j 4 --output-on-failure

if [ -x tests/e2e/run.sh ]; then
  echo "== end-to-end tests of Lumio.scr under Wine"
  # The names-in-any-script case also runs Wine under a Japanese code page.
  lumio_locale ja_JP.UTF-8 || echo "no ja_JP.UTF-8 locale: the Japanese code page run is left out"
  tests/e2e/run.sh build/windows/src/shell/win32/Lumio.scr
fi
