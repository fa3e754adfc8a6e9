#!/bin/sh
# A large library continued from a saved count: lumio-show over FOLDERS folders of PER_FOLDER
# small pictures each (default 1000 x 100) with a saved count SAVED pictures short of the end
# (default 10) reaches its first picture within MAX_MS of simulated time (default 1000): the
# saved count is passed over many files and folders a tick. That picture is the one after the
# saved count in the walk's order.
#   large_library_test.sh LUMIO_SHOW WORK_DIR [FOLDERS PER_FOLDER SHORT MAX_MS]
set -eu
show=$1
work=$2
folders=${3:-1000}
per_folder=${4:-100}
short=${5:-10}
max_ms=${6:-1000}
total=$((folders * per_folder))
saved=$((total - short))
rm -rf "$work"
mkdir -p "$work/pictures"
/usr/bin/convert -size 4x3 xc:'#336699' BMP3:"$work/one.bmp"
# Hard links within each folder keep the tree quick to make (and below the links limit).
python3 - "$work" "$folders" "$per_folder" <<'PY'
import os, shutil, sys
work, folders, per_folder = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for f in range(folders):
    folder = os.path.join(work, "pictures", "d%05d" % f)
    os.makedirs(folder)
    first = os.path.join(folder, "p00000.bmp")
    shutil.copy(os.path.join(work, "one.bmp"), first)
    for i in range(1, per_folder):
        os.link(first, os.path.join(folder, "p%05d.bmp" % i))
PY
printf '[Screen Saver.Lumio]\ncontinued=1\ncount1=%d\ninterval=0\n' "$saved" >"$work/large.ini"
"$show" --ini "$work/large.ini" --frames 1 --size 64x48 --out "$work/frames" "$work/pictures" \
  >"$work/lines.txt" 2>"$work/summary.txt"
cat "$work/summary.txt"
# The walk lists a folder in the byte order of its names, as sort does in the C locale.
expected=$(cd "$work/pictures" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
  sed -n "$((saved + 1))p")
grep -q "^frame 0001: $work/pictures/$expected " "$work/lines.txt" || {
  echo "the first frame is not $expected:" >&2
  cat "$work/lines.txt" >&2
  exit 1
}
ms=$(sed -n 's/.*first frame after \([0-9]*\)\.\([0-9]*\) s of simulated time.*/\1 \2/p' \
  "$work/summary.txt" | awk '{ print $1 * 1000 + $2 * 10 }')
ms=${ms:-999999}
[ "$ms" -le "$max_ms" ] || { echo "first frame after $ms ms" >&2; exit 1; }
echo "ok: picture $((saved + 1)) of $total shown first, after $ms ms of simulated time"
