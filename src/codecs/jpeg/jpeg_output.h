// From the row blocks of one MCU to pixels: the second transform pass, nearest-neighbour
// chroma, the fixed-point YCbCr to RGB conversion with clamping, and the placement into the
// bottom-up rows of the picture. Blocks that stick out of the picture are clipped.
#pragma once

#include <cstdint>

#include "base/cpu_features.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_frame.h"

namespace lumio {

// (128 + 1/2) * 2^20: level shift and rounding, added to every luminance sample.
inline constexpr int32_t kLevelShift = 134742016;

// Literal form, through the record's sample blocks.
void OutputMcu(JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin);

// The plain conversion of an MCU of any layout from the samples of its row blocks (row by
// row, 8y + x): each component's sample of a pixel is the one its factors replicate there.
// YCbCr is converted; red, green and blue components are taken as they stand.
void ConvertMcu(const JpegFrame& frame, const int32_t (*samples)[64], McuOrigin origin);

// What the factored first pass left in a row block, so the second pass can take short cuts.
struct RowShape {
  uint8_t rows = 0xFF;  // bit v set: row v may be non-zero
  bool flat = false;    // only the DC term: entry 0 holds the row-0 constant, 64 equal samples
};

// Factored form: the SSE2 route, and the route of the widest vectors the level allows.
void OutputMcuFactored(const JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin,
                       const RowShape* shapes);
using FactoredOutput = void (*)(const JpegDecoder&, const JpegFrame&, McuOrigin,
                                const RowShape*);
FactoredOutput FactoredOutputFor(CpuLevel level);

}  // namespace lumio
