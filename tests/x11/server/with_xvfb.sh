#!/bin/sh
# Runs a command on a private Xvfb that picks its own free display number.
#   with_xvfb.sh "XVFB ARGUMENTS" COMMAND...
set -eu
xvfb_args=$1
shift
fifo=$(mktemp -u /tmp/lumio-xvfb.XXXXXX)
mkfifo "$fifo"
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp -noreset $xvfb_args 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
DISPLAY=":$number" "$@"
