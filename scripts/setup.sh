#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12, when run as root and something
# is missing. Sourced by test.sh and run.sh.
set -euo pipefail

LUMIO_PACKAGES=(
  cmake ninja-build g++ pkg-config googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 xvfb xdotool x11-apps x11-utils imagemagick time
  libjpeg-turbo-progs libtiff-tools giflib-tools python3-pil
  libturbojpeg0-dev libstb-dev libgif-dev libtiff-dev libpng-dev libfreetype-dev fonts-dejavu-core
  libfontconfig-dev fonts-ipafont-gothic fonts-symbola locales
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev xscreensaver libxml2-utils
  xserver-xephyr x11-xserver-utils
  zlib1g-dev libz-mingw-w64-dev libspng-dev libimage-exiftool-perl libdeflate-dev
  ffmpeg libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
)

lumio_install_packages() {
  local missing=()
  for p in "${LUMIO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (install them as root): ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# lumio_locale <name>: true when the locale exists, generating it first when root may (the
# Unicode end-to-end case runs Wine under a Japanese locale).
lumio_locale() {
  locale -a 2>/dev/null | grep -qixF "${1/UTF-8/utf8}" && return 0
  [ "$(id -u)" -eq 0 ] && [ -f /etc/locale.gen ] || return 1
  grep -qxF "$1 UTF-8" /etc/locale.gen || echo "$1 UTF-8" >>/etc/locale.gen
  locale-gen >/dev/null 2>&1
  locale -a 2>/dev/null | grep -qixF "${1/UTF-8/utf8}"
}

# A throw-away Wine prefix and, when no display is given, a private Xvfb.
lumio_start_wine() {
  export WINEDEBUG=-all
  export WINEPREFIX="${WINEPREFIX:-$(mktemp -d /tmp/lumio-wine.XXXXXX)}"
  if [ -z "${DISPLAY:-}" ] || [ "${LUMIO_PRIVATE_XVFB:-0}" = 1 ]; then
    local n=$(( 90 + RANDOM % 400 ))
    while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    LUMIO_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  wineboot -i >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || true  # one server for the whole run
}

lumio_stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${LUMIO_XVFB_PID:-}" ] && kill "$LUMIO_XVFB_PID" 2>/dev/null || true
}
