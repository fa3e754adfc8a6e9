// The factored output stage written once over a route: the vector width that does the second
// transform pass, the chroma terms and the stores. Each route gives the literal form's bytes.
//
// A Route has
//   Samples(rows, shape, samples)              second pass, samples row by row (8y + x)
//   Terms(cb, cr, count, terms)                chroma terms of 64 samples, or of 1 for all 64
//   Colour<ShiftX, ShiftY>(f, luma, terms, row, column, cx, cy)
//                                              one luminance block with chroma at
//                                              (cx + j >> ShiftX, cy + i >> ShiftY)
//   Grey(f, luma, row, column)
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "codecs/jpeg/jpeg_frame.h"
#include "codecs/jpeg/jpeg_output.h"

namespace lumio {

inline constexpr int32_t kBlueFromCb = 58058;
inline constexpr int32_t kBlueFromCr = -39;
inline constexpr int32_t kGreenFromCb = -11275;
inline constexpr int32_t kGreenFromCr = -23393;
inline constexpr int32_t kRedFromCr = 45941;

// The chroma contribution to blue, green and red of each chroma sample, level shift included.
struct ChromaTerms {
  alignas(32) uint32_t blue[64];
  alignas(32) uint32_t green[64];
  alignas(32) uint32_t red[64];
};

inline uint8_t* PixelAddress(const JpegFrame& f, int32_t row, int32_t column) {
  return f.pixels + 3 * static_cast<size_t>(column) +
         static_cast<size_t>(f.stride) * static_cast<size_t>(f.height - 1 - row);
}

// Writing 0 for values of 0 or less equals leaving the cleared byte alone: every pixel of a
// piece is written at most once. Values at or below 0 give 0, from 2^28 on 255.
inline uint8_t ClampSample(uint32_t value) {
  return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(value) >> 20, 0, 255));
}

// Pixels of one block row that the picture clips on the right, from per-pixel channel sums.
inline void StoreClipped(uint8_t* out, int32_t cols, const uint32_t* blue, const uint32_t* green,
                         const uint32_t* red) {
  for (int32_t j = 0; j < cols; ++j) {
    out[3 * j + 0] = ClampSample(blue[j]);
    out[3 * j + 1] = ClampSample(green[j]);
    out[3 * j + 2] = ClampSample(red[j]);
  }
}

// Two luminance blocks side by side sharing the chroma columns 0-3 and 4-7: as one 16-pixel
// step for routes that have one (Route::Pair), block by block otherwise.
template <class Route, int ShiftY>
void ColourPair(const JpegFrame& f, const int32_t* left, const int32_t* right,
                const ChromaTerms& t, int32_t row, int32_t column, int cy) {
  if constexpr (requires { Route::kPairs; }) {
    Route::template Pair<ShiftY>(f, left, right, t, row, column, cy);
  } else {
    Route::template Colour<1, ShiftY>(f, left, t, row, column, 0, cy);
    Route::template Colour<1, ShiftY>(f, right, t, row, column + 8, 4, cy);
  }
}

template <class Route>
void OutputMcuBy(const JpegDecoder& d, const JpegFrame& f, McuOrigin o, const RowShape* shapes) {
  alignas(32) int32_t luma[64];
  alignas(32) int32_t right[64];
  if (f.layout == JpegLayout::Grey) {
    Route::Samples(d.rowBlocks[0], shapes[0], luma);
    Route::Grey(f, luma, o.row, o.column);
    return;
  }
  ChromaTerms terms;
  if (shapes[kBlueSlot].flat && shapes[kRedSlot].flat) {
    // One chroma sample for the whole MCU.
    const int32_t blue = static_cast<int32_t>(static_cast<uint32_t>(d.rowBlocks[kBlueSlot][0]) * 8);
    const int32_t red = static_cast<int32_t>(static_cast<uint32_t>(d.rowBlocks[kRedSlot][0]) * 8);
    Route::Terms(&blue, &red, 1, terms);
  } else {
    alignas(32) int32_t blue[64];
    alignas(32) int32_t red[64];
    Route::Samples(d.rowBlocks[kBlueSlot], shapes[kBlueSlot], blue);
    Route::Samples(d.rowBlocks[kRedSlot], shapes[kRedSlot], red);
    Route::Terms(blue, red, 64, terms);
  }
  switch (f.layout) {
    case JpegLayout::Grey:
    case JpegLayout::Full:
      Route::Samples(d.rowBlocks[0], shapes[0], luma);
      Route::template Colour<0, 0>(f, luma, terms, o.row, o.column, 0, 0);
      break;
    case JpegLayout::Wide:
      Route::Samples(d.rowBlocks[0], shapes[0], luma);
      Route::Samples(d.rowBlocks[1], shapes[1], right);
      ColourPair<Route, 0>(f, luma, right, terms, o.row, o.column, 0);
      break;
    case JpegLayout::Quad:
      for (int half = 0; half < 2; ++half) {
        Route::Samples(d.rowBlocks[2 * half], shapes[2 * half], luma);
        Route::Samples(d.rowBlocks[2 * half + 1], shapes[2 * half + 1], right);
        ColourPair<Route, 1>(f, luma, right, terms, o.row + 8 * half, o.column, 4 * half);
      }
      break;
    case JpegLayout::Tall:
      for (int b = 0; b < 2; ++b) {
        Route::Samples(d.rowBlocks[b], shapes[b], luma);
        Route::template Colour<0, 1>(f, luma, terms, o.row + 8 * b, o.column, 0, 4 * b);
      }
      break;
  }
}

// The factored output of the SSSE3 and AVX2 routes.
void OutputMcuSsse3(const JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin,
                    const RowShape* shapes);
void OutputMcuAvx2(const JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin,
                   const RowShape* shapes);

}  // namespace lumio
