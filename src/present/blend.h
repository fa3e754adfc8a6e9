// The cross-fade's pixel work: two whole-screen frames of the same size and layout, the one
// shown before (old) and the one to show (next), mixed over a rectangle into an output with a
// weight w of 0..256 given to the next frame:
//
//   out = (old * (256 - w) + next * w + 128) >> 8      for every byte (channel)
//
// so w = 0 gives old and w = 256 gives next exactly, and a channel equal in both frames stays
// unchanged at every weight. The rule is applied to every byte of a pixel, the fourth byte of a
// 32-bit pixel included. The output may be one of the two inputs (same pointers and strides);
// other overlaps are not allowed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/format16.h"

namespace lumio {

inline constexpr int kFadeWeightMax = 256;

// Rows of a frame: row y starts at top + y * stride (a negative stride walks a bottom-up
// picture from its top row).
struct FrameRows {
  const uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
};
struct OutputRows {
  uint8_t* top = nullptr;
  ptrdiff_t stride = 0;
};

// A rectangle in pixels. The caller keeps it inside all frames it is used on.
struct BlendArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The smallest rectangle holding both (either may be empty): where a fade between two
// pictures on the same background changes anything.
BlendArea CoveringArea(const BlendArea& a, const BlendArea& b);

// Mixes count bytes; weight is clamped to 0..256. Every CPU level gives the same bytes.
void BlendBytes(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count, int weight);

// Mixes area of two frames of bytesPerPixel (3: blue-green-red, 4: blue-green-red-x) into out
// (same pixel size). Nothing is written outside area; an empty area writes nothing.
void BlendFrames(FrameRows old, FrameRows next, OutputRows out, int bytesPerPixel,
                 const BlendArea& area, int weight);

// For a 16-bit surface: mixes area of two blue-green-red frames in 8 bits per channel, then
// packs each result into format as the picture conversion does (each 8-bit value shifted right
// to its field's width), two bytes a pixel in out.
void BlendFramesTo16(FrameRows old, FrameRows next, OutputRows out, const Format16& format,
                     const BlendArea& area, int weight);

}  // namespace lumio
