#!/bin/sh
# Makes the demo folder for lumio-show: pictures drawn here with ImageMagick, libjpeg's cjpeg,
# libtiff's tiffcp and Pillow (nothing copied from elsewhere), in every format and variant the
# saver reads, in a few subfolders, plus an INI file that turns on captions and enlargement.
#
#   demo/make-demo.sh DIR
#   lumio-show --size 1024x768 --out frames DIR/pictures
#   lumio-show --ini DIR/captions.ini --size 1024x768 --out frames-captions DIR/pictures
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
out=$1
convert=/usr/bin/convert
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in "$convert" cjpeg tiffcp; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 1; }
done
[ -f "$font" ] || { echo "$0: $font is needed (fonts-dejavu-core)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=$out/pictures
mkdir -p "$pictures/bitmaps" "$pictures/photos" "$pictures/drawings/animated"

# Title text in white with a dark outline, centred near the bottom.
title() { # size
  echo "-font $font -pointsize $1 -gravity south -stroke #20203080 -strokewidth 3"
}

# --- Source pictures (PPM), each drawn from scratch ---------------------------------------

# Sunrise: a sky gradient, a sun and the title.
$convert -size 320x240 gradient:'#1b2a6b'-'#ff9a3c' \
  -fill '#ffe27a' -draw 'circle 160,170 160,130' \
  -fill '#2e4a2a' -draw 'polygon 0,240 0,200 80,180 170,205 250,178 320,196 320,240' \
  $(title 26) -annotate +0+14 'Lumio demo' -stroke none -fill white -annotate +0+14 'Lumio demo' \
  -depth 8 "$work/sunrise.ppm"

# Plasma: a seeded fractal plasma, so every run makes the same picture.
$convert -size 400x300 -seed 42 plasma:fractal -blur 0x1 \
  $(title 30) -annotate +0+18 'Lumio demo' -stroke none -fill white -annotate +0+18 'Lumio demo' \
  -depth 8 "$work/plasma.ppm"

# Shapes: circles, a rectangle and a star on a light background.
$convert -size 256x192 xc:'#f4f1e8' \
  -fill '#e63946' -draw 'circle 64,70 64,30' \
  -fill '#457b9d' -draw 'rectangle 120,30 230,110' \
  -fill '#f4a261' \
  -draw 'polygon 128,120 140,150 172,150 146,168 156,190 128,176 100,190 110,168 84,150 116,150' \
  -fill '#1d3557' -font "$font" -pointsize 18 -gravity northwest -annotate +12+160 'Lumio demo' \
  -depth 8 "$work/shapes.ppm"

# Radial: a round gradient with rings.
$convert -size 200x150 radial-gradient:'#fdf6b2'-'#3b0a45' \
  -fill none -stroke '#ffffff90' -strokewidth 2 \
  -draw 'circle 100,75 100,35' -draw 'circle 100,75 100,15' \
  -stroke none -fill white -font "$font" -pointsize 14 -gravity south -annotate +0+6 'Lumio demo' \
  -depth 8 "$work/radial.ppm"

# Landscape in the Photo CD base size, 768 x 512.
$convert -size 768x512 gradient:'#5aa0e6'-'#e8f4ff' \
  -fill '#fff3b0' -draw 'circle 600,120 600,70' \
  -fill '#5b7f3a' -draw 'polygon 0,512 0,360 160,300 330,370 520,280 768,350 768,512' \
  -fill '#3f5e26' -draw 'polygon 0,512 0,430 220,390 470,440 768,400 768,512' \
  $(title 44) -annotate +0+30 'Lumio demo' -stroke none -fill white -annotate +0+30 'Lumio demo' \
  -depth 8 "$work/landscape.ppm"

# Three images of a ball crossing the picture, for a GIF with several images.
for i in 1 2 3; do
  x=$((40 + (i - 1) * 80))
  $convert -size 240x160 gradient:'#0b132b'-'#3a506b' \
    -fill '#5bc0be' -draw "circle $x,80 $((x + 26)),80" \
    -fill white -font "$font" -pointsize 16 -gravity south -annotate +0+8 "Lumio demo $i/3" \
    "$work/ball$i.png"
done

# --- BMP family ---------------------------------------------------------------------------
b=$pictures/bitmaps
$convert "$work/sunrise.ppm" BMP3:"$b/sunrise-24bit.bmp"
$convert "$work/sunrise.ppm" -colors 256 -type Palette -compress None BMP3:"$b/sunrise-8bit.bmp"
$convert "$work/shapes.ppm" -colors 16 -type Palette -compress None BMP3:"$b/shapes-4bit.bmp"
$convert "$work/shapes.ppm" -colorspace Gray -monochrome BMP3:"$b/shapes-1bit.bmp"
$convert "$work/radial.ppm" -colors 200 -type Palette -compress RLE BMP3:"$b/radial-rle8.bmp"
$convert "$work/radial.ppm" BMP2:"$b/radial-os2.bmp"
$convert "$work/plasma.ppm" -type TrueColor BMP:"$b/plasma-v5.bmp"
# The same family under its other extensions (turned on in captions.ini).
$convert "$work/shapes.ppm" BMP3:"$b/shapes.dib"
$convert "$work/sunrise.ppm" -colors 256 -type Palette -compress RLE BMP3:"$b/sunrise.rle"

# --- JPEG ---------------------------------------------------------------------------------
p=$pictures/photos
cjpeg -quality 90 -outfile "$p/plasma-baseline.jpg" "$work/plasma.ppm"
cjpeg -quality 85 -progressive -outfile "$p/landscape-progressive.jpg" "$work/landscape.ppm"
cjpeg -quality 90 -sample 1x1 -outfile "$p/sunrise-444.jpg" "$work/sunrise.ppm"
cjpeg -quality 90 -grayscale -outfile "$p/radial-grey.jpg" "$work/radial.ppm"

# --- Photo CD: ImageMagick writes the base image at 196608; the saver's probe also wants the
# zero byte after "PCD_IPI" (offset 2055) and reads the rotation code at 4610 (0: upright).
$convert "$work/landscape.ppm" PCD:"$work/landscape.pcd"
/usr/bin/python3 - "$work/landscape.pcd" "$p/landscape.pcd" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
assert data[2048:2055] == b"PCD_IPI", "ImageMagick wrote no image pack"
data[2055] = 0
data[4610] = 0
open(sys.argv[2], "wb").write(data)
PY

# --- Macintosh PICT: ImageMagick writes version 2 pictures, PackBits rows of a 32-bit direct
# pixel map, or of an 8-bit colour table picture when the picture has few colours.
$convert "$work/sunrise.ppm" PICT:"$p/sunrise.pct"
$convert "$work/plasma.ppm" -colors 200 -type Palette PICT:"$p/plasma-palette.pct"

# --- GIF and TIFF -------------------------------------------------------------------------
d=$pictures/drawings
$convert "$work/shapes.ppm" -colors 64 "$d/shapes.gif"
$convert -delay 50 "$work/ball1.png" "$work/ball2.png" "$work/ball3.png" -loop 0 \
  "$d/animated/ball-three-images.gif"
$convert "$work/radial.ppm" -compress None "$d/radial-plain.tif"
tiffcp -c packbits "$d/radial-plain.tif" "$d/radial-packbits.tif"
$convert "$work/shapes.ppm" -compress None "$work/shapes.tif"
tiffcp -c lzw "$work/shapes.tif" "$d/shapes-lzw.tif"  # no predictor
# Bilevel with CCITT modified Huffman run lengths (TIFF compression 2), written by Pillow.
$convert "$work/shapes.ppm" -colorspace Gray -monochrome "$work/shapes-bilevel.png"
/usr/bin/python3 -c 'import sys; from PIL import Image
Image.open(sys.argv[1]).convert("1").save(sys.argv[2], compression="tiff_ccitt")' \
  "$work/shapes-bilevel.png" "$d/shapes-ccitt.tif"
$convert "$work/shapes.ppm" -colors 16 -type Palette -compress None "$d/shapes-palette.tif"

# --- Settings: captions, enlargement up to x3, one second per picture, every BMP extension.
cat > "$out/captions.ini" <<'INI'
[Screen Saver.Lumio]
name=1
stretch=3
interval=1
dib=1
rle=1
INI

echo "demo pictures in $pictures:"
find "$pictures" -type f | sort
