#!/bin/sh
# Writes high-bit-rate baseline files made from the wallpaper photographs (see real_photos.sh)
# into DIR and prints their names: cjpeg -quality 95 and 98 without -optimize (standard
# Huffman tables), 4:2:0 and 4:4:4, of the 5640 x 3172 Elephants photograph and of Garden and
# LadyBird side by side (5120 x 1600).
#   taskset -c 3 build/native/bench/jpeg/jpeg_compare $(bench/jpeg/high_bitrate.sh /tmp/hb)
set -eu
dir=$1
mkdir -p "$dir"
mate=/usr/share/backgrounds/mate
djpeg -outfile "$dir/elephants.ppm" "$mate/abstract/Elephants_5640x3172.jpg"
convert "$mate/nature/Garden.jpg" "$mate/nature/LadyBird.jpg" +append -depth 8 "$dir/pair.ppm"
for source in elephants pair; do
  for quality in 95 98; do
    cjpeg -quality $quality -sample 2x2 -outfile "$dir/${source}_q${quality}_420.jpg" "$dir/$source.ppm"
    cjpeg -quality $quality -sample 1x1 -outfile "$dir/${source}_q${quality}_444.jpg" "$dir/$source.ppm"
    echo "$dir/${source}_q${quality}_420.jpg" "$dir/${source}_q${quality}_444.jpg"
  done
  rm -f "$dir/$source.ppm"
done
