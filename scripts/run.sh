#!/usr/bin/env bash
# The main job: builds everything, generates the demo folder and runs the slide show on it.
# With a display (DISPLAY set and reachable) the real Lumio.scr runs full screen under Wine: press
# a key or click to end it. Without one, lumio-show runs the same engine headless and writes every
# screen it shows to out/frames/frame-NNNN.png.
#   scripts/run.sh [--frames N] [--size WxH]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
lumio_install_packages

frames=40
size=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) echo "usage: scripts/run.sh [--frames N] [--size WxH]" >&2; exit 2 ;;
  esac
done

jobs=$(nproc)
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j "$jobs" --target lumio-show lumio-decode
demo="$PWD/build/demo"
rm -rf "$demo"
demo/make-demo.sh "$demo"

if [ -n "${DISPLAY:-}" ] && xwd -root -silent -display "$DISPLAY" >/dev/null 2>&1; then
  cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
  cmake --build build/windows -j "$jobs" --target lumio_scr
  export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$HOME/.local/share/lumio-wine}"
  wineboot -i >/dev/null 2>&1 || true
  # The module reads the per-user %APPDATA%\Lumio\Lumio.ini whenever it exists, so the demo
  # settings go there (a file in the Windows directory would be read only without it).
  appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
  settings_dir="$(winepath -u "$appdata" 2>/dev/null)/Lumio"
  mkdir -p "$settings_dir"
  zpath="Z:$(echo "$demo/pictures" | tr / '\\')"
  printf '[Screen Saver.Lumio]\r\npath1=%s\r\npath2=%s\r\ninterval=3\r\nname=1\r\nrepeat=1\r\nstretch=3\r\n' \
    "$zpath" "$zpath" > "$settings_dir/Lumio.ini"
  echo "Settings written to $settings_dir/Lumio.ini"
  echo "Showing $demo full screen; press a key or click to end."
  wine build/windows/src/shell/win32/Lumio.scr /s
else
  out="$PWD/out/frames"
  rm -rf "$out"
  mkdir -p "$out"
  build/native/tools/lumio-show/lumio-show --ini "$demo/captions.ini" --size "$size" \
    --frames "$frames" --out "$out" "$demo/pictures"
  echo "Frames written to $out"
fi
