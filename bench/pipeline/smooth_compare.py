#!/usr/bin/python3
"""Aliasing and speed of the smooth reduction beside ImageMagick, Pillow and the two-tap route.

   bench/pipeline/smooth_compare.py BUILD_DIR [PHOTO.jpg ...]
   (run pinned, e.g. taskset -c 3 bench/pipeline/smooth_compare.py build/native)

Each picture (a zone plate of fine rings, sweeping every frequency up to the source's Nyquist
limit, and real photographs) is reduced 2.8 times by: our smooth route, our two-tap route,
ImageMagick's -filter Triangle -resize, Pillow's resize(BOX) and resize(BILINEAR). Aliasing:
  - "vs Lanczos": mean squared difference (over the three channels) from ImageMagick's
    -filter Lanczos reduction, a close approximation of an ideal low-pass reduction, and
    "unbiased" the same less the squared mean difference (see unbiased_mse);
  - "alias": for the zone plate, the RMS deviation from flat grey where the rings are finer than
    the reduced picture can hold (their local frequency above 1.2 times its Nyquist limit), where
    an ideal reduction is flat and everything left is aliasing (moire).
Speed: median milliseconds of 15 runs each, ours timed inside smooth_reduce (no file I/O),
Pillow's inside this process, on the same pictures in the same run.
"""
import math
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

RATIO = 2.8
RUNS = 15
ZONE_K = math.pi / (2 * 2400)  # local frequency k r / pi reaches 0.5 cycles/pixel at r = 2400


def zone_plate(width, height):
    """127.5 + 127.5 cos(k r^2) from the top-left corner, grey."""
    cx = [k * ZONE_K for k in (x * x for x in range(width))]
    row_bytes = []
    for y in range(height):
        ky = y * y * ZONE_K
        row_bytes.append(bytes(int(127.5 + 127.5 * math.cos(c + ky)) for c in cx))
    return Image.frombytes("L", (width, height), b"".join(row_bytes)).convert("RGB")


def mse(a, b, mask=None):
    stat = ImageStat.Stat(ImageChops.difference(a, b), mask)
    return sum(r * r for r in stat.rms) / 3


def unbiased_mse(a, b):
    """The same less the square of the mean difference: ImageMagick's reductions come out about
    half a level darker than ones rounded to nearest, a bias its Lanczos reference shares."""
    stat = ImageStat.Stat(ImageChops.subtract(a, b, scale=1.0, offset=128))
    return sum(stat.var) / 3


def alias_mask(width, height, scale):
    """Output pixels whose rings are finer than the reduced picture holds."""
    limit = 1.2 * 0.5 / scale  # cycles per source pixel
    data = bytearray(width * height)
    for v in range(height):
        for u in range(width):
            r = math.hypot((u + 0.5) * scale, (v + 0.5) * scale)
            data[v * width + u] = 255 if ZONE_K * r / math.pi > limit else 0
    return Image.frombytes("L", (width, height), bytes(data))


def median_ms(work):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        work()
        times.append((time.perf_counter() - start) * 1e3)
    return sorted(times)[len(times) // 2]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = os.path.join(sys.argv[1], "bench", "pipeline", "smooth_reduce")
    photos = sys.argv[2:] or ["/usr/share/backgrounds/mate/nature/Wood.jpg",
                              "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg"]
    with tempfile.TemporaryDirectory() as tmp:
        pictures = [("zone plate 2800x2100", zone_plate(2800, 2100))]
        pictures += [(os.path.basename(p), Image.open(p).convert("RGB"))
                     for p in photos if os.path.exists(p)]
        for name, picture in pictures:
            w, h = picture.size
            tw, th = round(w / RATIO), round(h / RATIO)
            source = os.path.join(tmp, "source.bmp")
            picture.save(source)

            def imagemagick(filter_name):
                out = os.path.join(tmp, filter_name + ".png")
                subprocess.run(["convert", source, "-filter", filter_name, "-resize",
                                f"{tw}x{th}!", out], check=True)
                return Image.open(out).convert("RGB")

            def ours(mode):
                out = os.path.join(tmp, mode + ".bmp")
                ms = float(subprocess.run([tool, source, out, str(tw), str(th), mode, str(RUNS)],
                                          check=True, capture_output=True, text=True).stdout)
                return Image.open(out).convert("RGB"), ms

            reference = imagemagick("Lanczos")
            results = {"ours smooth": ours("smooth"), "ours two-tap": ours("bilinear")}
            results["ImageMagick triangle"] = (imagemagick("Triangle"), None)
            for label, method in (("Pillow BOX", Image.Resampling.BOX),
                                  ("Pillow BILINEAR", Image.Resampling.BILINEAR)):
                results[label] = (picture.resize((tw, th), method),
                                  median_ms(lambda m=method: picture.resize((tw, th), m)))
            mask = alias_mask(tw, th, w / tw) if name.startswith("zone") else None
            grey = Image.new("RGB", (tw, th), (127, 127, 127))
            print(f"\n{name}: {w}x{h} to {tw}x{th}")
            print(f"  {'route':22s} {'vs Lanczos':>10s} {'unbiased':>8s} {'alias':>7s} {'ms':>8s}")
            for label, (image, ms) in results.items():
                alias = f"{math.sqrt(mse(image, grey, mask)):7.2f}" if mask else "      -"
                speed = f"{ms:8.2f}" if ms is not None else "       -"
                print(f"  {label:22s} {mse(image, reference):10.2f} "
                      f"{unbiased_mse(image, reference):8.2f} {alias} {speed}")


if __name__ == "__main__":
    main()
