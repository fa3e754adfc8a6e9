// Enlarging and resampling working images into the scaled-picture slot. Both interpolate
// linearly between neighbouring source pixels in integer arithmetic; the source is unchanged.
#pragma once

#include <cstdint>

#include "base/slots.h"

namespace lumio {

// An enlargement ratio numerator / denominator in lowest terms.
struct ZoomRatio {
  int numerator;
  int denominator;
};

// Output size of a source dimension n at ratio: ((n - 1) * p) div q + 1, so that the first and
// last source pixels land on the first and last output pixels.
inline int64_t EnlargedSize(int64_t n, ZoomRatio ratio) {
  return (n - 1) * ratio.numerator / ratio.denominator + 1;
}

// Enlarges a w x h working image by one of the twelve zoom ratios (5, 9/2, 4, 7/2, 3, 11/4,
// 5/2, 9/4, 2, 7/4, 3/2, 5/4) to ow x oh, which must be EnlargedSize of w and h: a horizontal
// pass over the rows that source rows land on, then a vertical pass over every column, each
// truncating. Null when the slot cannot be had, the ratio is not one of the twelve or the
// output size does not match.
[[nodiscard]] uint8_t* EnlargeByRatio(BufferSlots& slots, const uint8_t* picture, int w, int h,
                                      ZoomRatio ratio, int ow, int oh);

// Corner-aligned bilinear resampling of a w x h working image to tw x th, enlarging or
// reducing. An output axis of one pixel samples source position 0; a target dimension of 0 (or
// below) gives a picture of that dimension 0 with no pixel bytes. Null only when the slot
// cannot be had.
[[nodiscard]] uint8_t* ResampleBilinear(BufferSlots& slots, const uint8_t* picture, int w, int h,
                                        int tw, int th);

// Smooth resampling of a w x h working image to tw x th, for reductions: each output pixel
// averages the source pixels its area covers, weighted by a triangle as wide as two output
// pixels (the triangle filter that image libraries reduce with; along an axis that is not
// reduced it is one source pixel wide, a linear interpolation between pixel centres). Exact
// integer arithmetic: per axis 14-bit weights that sum to 2^14, the rows first to 15-bit samples,
// each step rounded to nearest. Same empty and null rules as ResampleBilinear.
[[nodiscard]] uint8_t* ResampleSmooth(BufferSlots& slots, const uint8_t* picture, int w, int h,
                                      int tw, int th);

}  // namespace lumio
