// From the row blocks of one MCU to pixels: the second transform pass, nearest-neighbour
// chroma, the fixed-point YCbCr to RGB conversion with clamping, and the placement into the
// bottom-up rows of the picture. Blocks that stick out of the picture are clipped.
#pragma once

#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_frame.h"

namespace lumio {

// (128 + 1/2) * 2^20: level shift and rounding, added to every luminance sample.
inline constexpr int32_t kLevelShift = 134742016;

// Literal form, through the record's sample blocks.
void OutputMcu(JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin);

// Factored form. A row block marked flat holds only its row-0 constant (a block without
// coefficients above DC), which gives 64 equal samples.
void OutputMcuFactored(const JpegDecoder& decoder, const JpegFrame& frame, McuOrigin origin,
                       const bool* flat);

}  // namespace lumio
