#!/bin/sh
# Makes the PNG benchmark set from the wallpaper photographs (bench/jpeg/real_photos.sh) into
# OUT (default build/bench-png) and prints the paths, with the PNG wallpapers of
# mate-backgrounds as they come:
#   taskset -c 3 build/native/bench/png/png_compare $(bench/png/bench_pngs.sh)
# photo_4000x3000 and photo_1920x1080: photographs saved as 8-bit RGB by ImageMagick;
# photo_rgba: a photograph with an alpha gradient; photo_adam7: interlaced; palette_256 and
# palette_16: quantised photographs; screenshot: an editor-like screen of text and panels.
set -eu
out=${1:-build/bench-png}
mkdir -p "$out"
photos=$(sh "$(dirname "$0")/../jpeg/real_photos.sh")
big=$(echo "$photos" | head -1)
other=$(echo "$photos" | sed -n 2p)
[ -f "$out/photo_4000x3000.png" ] || convert "$big" -resize '4000x3000!' "$out/photo_4000x3000.png"
[ -f "$out/photo_1920x1080.png" ] ||
  convert "$other" -resize '1920x1080!' "$out/photo_1920x1080.png"
[ -f "$out/photo_rgba.png" ] || convert "$other" -resize '1920x1080!' \
  \( -size 1080x1920 gradient:white-black -rotate 90 \) -alpha off -compose CopyOpacity \
  -composite "PNG32:$out/photo_rgba.png"
[ -f "$out/photo_adam7.png" ] || convert "$other" -resize '1920x1080!' -interlace PNG \
  "$out/photo_adam7.png"
[ -f "$out/palette_256.png" ] || convert "$other" -resize '1920x1080!' -colors 256 \
  "PNG8:$out/palette_256.png"
[ -f "$out/palette_16.png" ] || convert "$big" -resize '1920x1080!' -colors 12 \
  "$out/palette_16.png"
if [ ! -f "$out/screenshot.png" ]; then
  text=$(head -c 6000 /usr/share/common-licenses/GPL-3)
  convert -size 1920x1080 xc:'#2b303b' -fill '#343d46' -draw 'rectangle 0,0 1920,28' \
    -fill '#1f2329' -draw 'rectangle 0,28 300,1080' -fill '#4f5b66' \
    -draw 'rectangle 320,60 1880,1040' -fill '#c0c5ce' -font DejaVu-Sans-Mono -pointsize 13 \
    -annotate +340+90 "$text" -fill '#8fa1b3' -annotate +12+60 "$text" \
    -alpha off "$out/screenshot.png"
fi
ls "$out"/*.png
ls /usr/share/backgrounds/mate/*/*.png 2>/dev/null || true
