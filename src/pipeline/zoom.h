// Choosing how a working image is enlarged or shrunk for the display area, and the zoom caption
// that goes with the choice.
#pragma once

#include <cstdint>
#include <string>

#include "base/slots.h"

namespace lumio {

// Target size keeping the picture's aspect ratio inside a screenWidth x screenHeight area. Each
// dimension is at least 1, so a very thin picture still shows as a line.
struct FitSize {
  int width;
  int height;
};
FitSize AspectFit(int width, int height, int screenWidth, int screenHeight);

// The picture to show for a working image on a screenWidth x screenHeight area under the
// "stretch", "full" and "shrink" settings: the picture itself, or an enlarged or resampled copy
// in the scaled-picture slot. caption always receives the zoom text (" x4.46"). Null only when
// the scaled-picture slot could not be had. With smooth (the "smooth" setting) 1, reductions
// are area-weighted (ResampleSmooth); enlargements stay two-tap either way.
[[nodiscard]] uint8_t* SelectZoom(BufferSlots& slots, uint8_t* picture, int screenWidth,
                                  int screenHeight, int stretch, int full, int shrink,
                                  std::string& caption, int smooth = 0);

// The picture resampled to the aspect fit of the area when it is larger or smaller than the
// area in both directions or larger in one; the picture itself when it matches the area in one
// direction and is not larger in the other. Null only on slot failure. smooth 1 reduces
// area-weighted, as for SelectZoom.
[[nodiscard]] uint8_t* FitToScreen(BufferSlots& slots, uint8_t* picture, int screenWidth,
                                   int screenHeight, int smooth = 0);

// The zoom text for a result of resultWidth x resultHeight made from width x height: a space,
// "x" and the larger rounded-up percentage as a factor with two decimals (" x2.50").
std::string ZoomCaption(int width, int height, int resultWidth, int resultHeight);

}  // namespace lumio
