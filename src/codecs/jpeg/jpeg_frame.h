// The geometry of one piece being decoded: its block layout, MCU grid and where its pixels go.
#pragma once

#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

// One component, or three with luminance sampled 1x1 (Full), 2x1 (Wide), 2x2 (Quad) or
// 1x2 (Tall) against 1x1 chroma: the layouts with output routes of their own. Every other
// layout of three components whose factors divide the largest ones is General: an MCU of
// Hmax x Vmax luminance-sized blocks, each component replicated by Hmax/Hi x Vmax/Vi. Three
// components of red, green and blue take the General layout whatever their factors.
enum class JpegLayout { Grey, Full, Wide, Quad, Tall, General };

// Row blocks of the record for the layouts of their own: luminance in slots 0 to 3, chroma
// in 4 and 5. General layouts place each component's blocks after the one before.
inline constexpr int kLumaSlots = 4;
inline constexpr int kBlueSlot = 4;
inline constexpr int kRedSlot = 5;

// The blocks of one component.
struct JpegComponentGrid {
  int across;            // blocks in one MCU, horizontally: the sampling factor Hi
  int down;              // and vertically: Vi
  int firstSlot;         // row block of its first block in an MCU; the others follow in raster order
  int32_t gridWide;      // blocks in a row of whole MCUs
  int32_t codedWide;     // blocks a one-component scan codes in a row
  int32_t codedHigh;     // and rows of them
  bool everyBlockCoded;  // the component's grid has no blocks a one-component scan leaves out
};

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
  int32_t mcuWidth;    // pixels: 8 Hmax
  int32_t mcuHeight;   // pixels: 8 Vmax
  int componentCount;  // 1 or 3
  bool rgb;            // the three components are red, green and blue (General layout)
  JpegComponentGrid components[3];
  // The row blocks of one MCU in stream order and the component of each row block.
  int slotCount;
  uint8_t slots[kJpegMcuBlocks];
  uint8_t slotComponent[kJpegMcuBlocks];
  // Where each row block's block lies in its component's grid, from the MCU's first block.
  int32_t slotOffset[kJpegMcuBlocks];
};

JpegFrame DescribeFrame(const JpegDecoder& decoder, uint8_t* pixels);

// Sampling factors of one frame component, from the frame header's byte.
inline int HorizontalFactor(uint8_t factors) { return factors >> 4; }
inline int VerticalFactor(uint8_t factors) { return factors & 15; }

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

}  // namespace lumio
