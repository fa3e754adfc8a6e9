/*
 * Picks the picture to show for a working image on a display area and words the zoom factor for
 * it. SelectZoom walks kRatioChain downwards from the ratio its stretch level starts at and takes
 * the first one whose result fits the area. That ratio is applied as it is or, under full, may
 * give way to the aspect fit. When no ratio fits, the picture stays unchanged, is fitted, or is
 * shrunk. FitToScreen and the shrink path both end in Reduce, which gets its size from AspectFit.
 * The caption is measured from the finished picture, so it comes last.
 */
#include "pipeline/zoom.h"

#include "base/picture.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

// The zoom ratios from the largest down. Under "full", a picture whose best fitting ratio has a
// threshold below the stretch level is fitted to the screen instead; 0 means no threshold.
struct ChainStep {
  ZoomRatio ratio;
  int fullThreshold;
};
// SelectZoom stops at the first entry that fits, so the ratios must stay in falling order.
// ChainStart returns positions in this table, so a row added or removed means adjusting its
// numbers too.
constexpr ChainStep kRatioChain[] = {
    {{5, 1}, 0}, {{9, 2}, 0}, {{4, 1}, 4}, {{7, 2}, 4}, {{3, 1}, 3}, {{11, 4}, 3},
    {{5, 2}, 3}, {{9, 4}, 3}, {{2, 1}, 2}, {{7, 4}, 2}, {{3, 2}, 2}, {{5, 4}, 2},
};
constexpr int kChainLength = static_cast<int>(sizeof kRatioChain / sizeof kRatioChain[0]);

// Index of the first ratio tried at a stretch level, or -1 when no enlargement is tried.
int ChainStart(int stretch) {
  switch (stretch) {
    case 5:
      return 0;
    case 4:
      return 2;
    case 3:
      return 4;
    case 2:
      return 8;
    default:
      return -1;
  }
}

// The picture resampled to its aspect fit: area-weighted when smooth, else two-tap bilinear.
uint8_t* Reduce(BufferSlots& slots, uint8_t* picture, int screenWidth, int screenHeight,
                bool smooth) {
  const PictureHeader header(picture);
  const int width = header.Width();
  const int height = header.Height();
  const FitSize fit = AspectFit(width, height, screenWidth, screenHeight);
  return smooth ? ResampleSmooth(slots, picture, width, height, fit.width, fit.height)
                : ResampleBilinear(slots, picture, width, height, fit.width, fit.height);
}

}  // namespace

FitSize AspectFit(int width, int height, int screenWidth, int screenHeight) {
  if (width <= 0 || height <= 0) return {1, 1};
  // Compares the two aspect ratios by cross-multiplying, in 64 bits and without division. For 400
  // x 300 on 1920 x 1080, 576000 > 432000: the area is the wider one, so the height fills it and
  // the width becomes 400 * 1080 / 300 = 1440.
  const int64_t wide = int64_t{screenWidth} * height;
  const int64_t tall = int64_t{screenHeight} * width;
  int64_t fitWidth = screenWidth;
  int64_t fitHeight = screenHeight;
  if (wide > tall) {
    fitWidth = int64_t{width} * screenHeight / height;
  } else if (wide < tall) {
    fitHeight = int64_t{height} * screenWidth / width;
  }
  return {static_cast<int>(fitWidth < 1 ? 1 : fitWidth),
          static_cast<int>(fitHeight < 1 ? 1 : fitHeight)};
}

std::string ZoomCaption(int width, int height, int resultWidth, int resultHeight) {
  if (width <= 0 || height <= 0) return " x1.00";
  // Adding width - 1 makes the division round up: 1000 pixels shown as 333 give (33300 + 999) /
  // 1000 = 34, which reads " x0.34".
  const int64_t across = (int64_t{resultWidth} * 100 + width - 1) / width;
  const int64_t down = (int64_t{resultHeight} * 100 + height - 1) / height;
  const int64_t zoom = across > down ? across : down;
  const int64_t hundredths = zoom % 100;
  return " x" + std::to_string(zoom / 100) + "." + static_cast<char>('0' + hundredths / 10) +
         static_cast<char>('0' + hundredths % 10);
}

uint8_t* FitToScreen(BufferSlots& slots, uint8_t* picture, int screenWidth, int screenHeight,
                     int smooth) {
  const PictureHeader header(picture);
  const int width = header.Width();
  const int height = header.Height();
  const bool larger = screenWidth > width && screenHeight > height;
  const bool smaller = screenWidth < width || screenHeight < height;
  if (!larger && !smaller) return picture;
  // Reduce also enlarges, so the area-weighted method is asked for only when the picture exceeds
  // the area in some direction.
  return Reduce(slots, picture, screenWidth, screenHeight, smooth == 1 && smaller);
}

uint8_t* SelectZoom(BufferSlots& slots, uint8_t* picture, int screenWidth, int screenHeight,
                    int stretch, int full, int shrink, std::string& caption, int smooth) {
  const PictureHeader header(picture);
  const int width = header.Width();
  const int height = header.Height();
  if (width <= 0 || height <= 0) {  // nothing to scale
    caption = ZoomCaption(1, 1, 1, 1);
    return picture;
  }
  uint8_t* result = picture;
  bool fitted = false;
  const int start = ChainStart(stretch);
  for (int step = start; step >= 0 && step < kChainLength; ++step) {
    const ChainStep& candidate = kRatioChain[step];
    const int64_t enlargedWidth = EnlargedSize(width, candidate.ratio);
    const int64_t enlargedHeight = EnlargedSize(height, candidate.ratio);
    if (enlargedWidth > screenWidth || enlargedHeight > screenHeight) continue;
    fitted = true;
    // The ratio found may only decide that the picture is to be fitted. With stretch 4 and full,
    // 600 x 300 on 1920 x 1080 first fits at 3:1; its threshold 3 is below 4, so the picture is
    // resampled to 1920 x 960 instead.
    if (full == 1 && candidate.fullThreshold != 0 && stretch > candidate.fullThreshold) {
      result = FitToScreen(slots, picture, screenWidth, screenHeight, smooth);
    } else {
      result = EnlargeByRatio(slots, picture, width, height, candidate.ratio,
                              static_cast<int>(enlargedWidth), static_cast<int>(enlargedHeight));
    }
    break;
  }
  if (!fitted) {
    if (screenWidth >= width && screenHeight >= height) {
      // Reached by pictures too close to the area's size for any ratio tried: 1700 x 900 on 1920 x
      // 1080 is too wide even at 5:4, and full takes it to 1920 x 1016.
      if (full == 1 && stretch > 1) {
        result = FitToScreen(slots, picture, screenWidth, screenHeight, smooth);
      }
    } else if (shrink == 1) {
      result = Reduce(slots, picture, screenWidth, screenHeight, smooth == 1);
    }
  }
  // A null result is measured as the unscaled picture, so the caption is valid on failure too and
  // reads " x1.00".
  const PictureHeader shown(result ? result : picture);
  caption = ZoomCaption(width, height, shown.Width(), shown.Height());
  return result;
}

}  // namespace lumio
