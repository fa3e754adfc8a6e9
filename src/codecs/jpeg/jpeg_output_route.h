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

// The chroma terms of the blue-difference and red-difference row blocks in two slots.
template <class Route>
void TermsOfBlocks(const JpegDecoder& d, const RowShape* shapes, int blueSlot, int redSlot,
                   ChromaTerms& terms) {
  if (shapes[blueSlot].flat && shapes[redSlot].flat) {
    // One chroma sample for the whole block.
    const int32_t blue = static_cast<int32_t>(static_cast<uint32_t>(d.rowBlocks[blueSlot][0]) * 8);
    const int32_t red = static_cast<int32_t>(static_cast<uint32_t>(d.rowBlocks[redSlot][0]) * 8);
    Route::Terms(&blue, &red, 1, terms);
  } else {
    alignas(32) int32_t blue[64];
    alignas(32) int32_t red[64];
    Route::Samples(d.rowBlocks[blueSlot], shapes[blueSlot], blue);
    Route::Samples(d.rowBlocks[redSlot], shapes[redSlot], red);
    Route::Terms(blue, red, 64, terms);
  }
}

// The luminance blocks of a general MCU that one chroma block covers, chroma replicated by
// RepeatX x RepeatY. Replications of 1 and 2 are the routes' own; 4 spreads the terms the
// block uses to one per pixel first.
template <class Route, int RepeatX, int RepeatY>
void ColourCovered(const JpegDecoder& d, const JpegFrame& f, McuOrigin o, const RowShape* shapes,
                   const ChromaTerms& terms, int chromaColumn, int chromaRow) {
  constexpr int kShiftY = RepeatY == 2 ? 1 : 0;
  const int lumaAcross = f.components[0].across;
  alignas(32) int32_t luma[64];
  alignas(32) int32_t right[64];
  for (int by = chromaRow * RepeatY; by < (chromaRow + 1) * RepeatY; ++by) {
    const int32_t row = o.row + 8 * by;
    if (row >= f.height) return;
    const int cy = (by % RepeatY) * 8 / RepeatY;
    for (int bx = chromaColumn * RepeatX; bx < (chromaColumn + 1) * RepeatX; ++bx) {
      const int slot = by * lumaAcross + bx;
      const int32_t column = o.column + 8 * bx;
      Route::Samples(d.rowBlocks[slot], shapes[slot], luma);
      if constexpr (RepeatX == 2 && RepeatY <= 2) {
        Route::Samples(d.rowBlocks[slot + 1], shapes[slot + 1], right);
        ColourPair<Route, kShiftY>(f, luma, right, terms, row, column, cy);
        ++bx;
      } else if constexpr (RepeatX == 1 && RepeatY <= 2) {
        Route::template Colour<0, kShiftY>(f, luma, terms, row, column, 0, cy);
      } else {
        const int cx = (bx % RepeatX) * 8 / RepeatX;
        ChromaTerms spread;
        for (int i = 0; i < 64; ++i) {
          const int from = 8 * (cy + (i / 8) / RepeatY) + cx + (i % 8) / RepeatX;
          spread.blue[i] = terms.blue[from];
          spread.green[i] = terms.green[from];
          spread.red[i] = terms.red[from];
        }
        Route::template Colour<0, 0>(f, luma, spread, row, column, 0, 0);
      }
    }
  }
}

template <class Route, int RepeatX, int RepeatY>
void ColourGeneral(const JpegDecoder& d, const JpegFrame& f, McuOrigin o, const RowShape* shapes) {
  const JpegComponentGrid& blue = f.components[1];
  const JpegComponentGrid& red = f.components[2];
  for (int k = 0; k < blue.across * blue.down; ++k) {
    ChromaTerms terms;
    TermsOfBlocks<Route>(d, shapes, blue.firstSlot + k, red.firstSlot + k, terms);
    ColourCovered<Route, RepeatX, RepeatY>(d, f, o, shapes, terms, k % blue.across,
                                           k / blue.across);
  }
}

template <class Route, int RepeatX>
bool ColourGeneralDown(const JpegDecoder& d, const JpegFrame& f, McuOrigin o,
                       const RowShape* shapes, int repeatY) {
  switch (repeatY) {
    case 1:
      ColourGeneral<Route, RepeatX, 1>(d, f, o, shapes);
      return true;
    case 2:
      ColourGeneral<Route, RepeatX, 2>(d, f, o, shapes);
      return true;
    case 4:
      ColourGeneral<Route, RepeatX, 4>(d, f, o, shapes);
      return true;
    default:
      return false;
  }
}

// General layouts whose luminance has the largest factors and whose chroma components are
// sampled alike, replicated by 1, 2 or 4 each way (4:1:1, 4:1:0, the forms where every
// component has the same factors): through the route, chroma block by chroma block. Other
// general layouts, and red, green and blue components, take the plain conversion over the
// route's samples.
template <class Route>
void OutputGeneralBy(const JpegDecoder& d, const JpegFrame& f, McuOrigin o,
                     const RowShape* shapes) {
  const JpegComponentGrid& luma = f.components[0];
  const JpegComponentGrid& blue = f.components[1];
  const JpegComponentGrid& red = f.components[2];
  if (!f.rgb && luma.across * 8 == f.mcuWidth && luma.down * 8 == f.mcuHeight &&
      blue.across == red.across && blue.down == red.down) {
    const int repeatX = luma.across / blue.across;
    const int repeatY = luma.down / blue.down;
    bool routed = false;
    if (repeatX == 1) routed = ColourGeneralDown<Route, 1>(d, f, o, shapes, repeatY);
    if (repeatX == 2) routed = ColourGeneralDown<Route, 2>(d, f, o, shapes, repeatY);
    if (repeatX == 4) routed = ColourGeneralDown<Route, 4>(d, f, o, shapes, repeatY);
    if (routed) return;
  }
  alignas(32) int32_t samples[kJpegMcuBlocks][64];
  for (int s = 0; s < f.slotCount; ++s) Route::Samples(d.rowBlocks[s], shapes[s], samples[s]);
  ConvertMcu(f, samples, o);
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
  if (f.layout == JpegLayout::General) {
    OutputGeneralBy<Route>(d, f, o, shapes);
    return;
  }
  ChromaTerms terms;
  TermsOfBlocks<Route>(d, shapes, kBlueSlot, kRedSlot, terms);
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
    case JpegLayout::General:
      break;
  }
}

// The factored output of the SSSE3 and AVX2 routes.
void OutputMcuSsse3(const JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin,
                    const RowShape* shapes);
void OutputMcuAvx2(const JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin,
                   const RowShape* shapes);

}  // namespace lumio
