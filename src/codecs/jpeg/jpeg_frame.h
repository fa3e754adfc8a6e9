// The geometry of one piece being decoded: its block layout, MCU grid and where its pixels go.
#pragma once

#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

// One component, or three with luminance sampled 1x1 (Full), 2x1 (Wide), 2x2 (Quad) or
// 1x2 (Tall) against 1x1 chroma.
enum class JpegLayout { Grey, Full, Wide, Quad, Tall };

// Row blocks of the record, in stream order within an MCU.
inline constexpr int kLumaSlots = 4;
inline constexpr int kBlueSlot = 4;
inline constexpr int kRedSlot = 5;

struct JpegFrame {
  JpegLayout layout;
  int32_t width;
  int32_t height;
  uint32_t stride;
  uint8_t* pixels;     // row 0 of the bottom-up rows
  int32_t blocksWide;  // ceil(width / 8)
  int32_t blocksHigh;  // ceil(height / 8)
  int32_t mcusWide;    // MCUs in a row
  int32_t mcuCount;
  int lumaBlocks;      // luminance blocks per MCU: 1, 2 or 4
  int32_t mcuWidth;    // pixels: 8 or 16
  int32_t mcuHeight;   // pixels: 8 or 16
  // Luminance blocks in a row of whole MCUs: blocksWide, or one more when the MCUs are two
  // blocks wide and blocksWide is odd.
  int32_t lumaGridWide;
};

JpegFrame DescribeFrame(const JpegDecoder& decoder, uint8_t* pixels);

struct McuOrigin {
  int32_t row;
  int32_t column;
};

inline McuOrigin McuPosition(const JpegFrame& f, int32_t n) {
  return {f.mcuHeight * (n / f.mcusWide), f.mcuWidth * (n % f.mcusWide)};
}

// The MCU after n: the first of the next restart interval when n's interval was cut short.
inline int32_t NextMcu(const JpegDecoder& d, int32_t n, bool interrupted) {
  const int32_t interval = d.restartInterval;
  if (interrupted && interval != 0) return ((n + interval) / interval) * interval;
  return n + 1;
}

// Unit (MCU, or block of a one-component scan) n is the last of its restart interval.
inline bool EndsInterval(const JpegDecoder& d, int64_t n) {
  return d.restartInterval != 0 && (n + 1) % d.restartInterval == 0;
}

// Frame component of a row block: luminance, blue-difference or red-difference.
inline int ComponentOfSlot(int slot) { return slot < kLumaSlots ? 0 : slot - kLumaSlots + 1; }

}  // namespace lumio
