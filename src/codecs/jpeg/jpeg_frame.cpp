/*
 * Turns the header fields of a frame into the numbers the scan and output loops run on, without
 * touching a pixel. The layout is settled first because it decides the component count and slot
 * numbering; the largest sampling factors then give the MCU grid, and that gives each component's
 * block grid. The blocks of one MCU must total at most kJpegMcuBlocks, the size of the slot
 * arrays.
 */
#include "codecs/jpeg/jpeg_frame.h"

#include <algorithm>

#include "base/picture.h"

namespace lumio {
namespace {

// Compares the factors as written, not their ratios: 0x22 for all three components is General,
// although it samples like 0x11 throughout.
JpegLayout LayoutOf(const JpegDecoder& d) {
  if (d.frameComponentCount == 1) return JpegLayout::Grey;
  if (d.samplingFactors[1] != 0x11 || d.samplingFactors[2] != 0x11) return JpegLayout::General;
  switch (d.samplingFactors[0]) {
    case 0x11:
      return JpegLayout::Full;
    case 0x22:
      return JpegLayout::Quad;
    case 0x21:
      return JpegLayout::Wide;
    case 0x12:
      return JpegLayout::Tall;
    default:
      return JpegLayout::General;
  }
}

int32_t CeilDiv(int64_t a, int64_t b) { return static_cast<int32_t>((a + b - 1) / b); }

}  // namespace

JpegFrame DescribeFrame(const JpegDecoder& d, uint8_t* pixels) {
  JpegFrame f{};
  f.width = d.frameWidth;
  f.height = d.frameHeight;
  f.stride = static_cast<uint32_t>(RowStride(static_cast<uint32_t>(f.width), 24));
  f.pixels = pixels;
  f.blocksWide = CeilDiv(f.width, 8);
  f.blocksHigh = CeilDiv(f.height, 8);
  f.rgb = d.rgbComponents && d.frameComponentCount == 3;
  // Red, green and blue go through the plain conversion: a rare case, kept to one route.
  f.layout = f.rgb ? JpegLayout::General : LayoutOf(d);
  // A one-component scan codes one block an MCU whatever the factors say.
  f.componentCount = f.layout == JpegLayout::Grey ? 1 : 3;
  int across[3] = {1, 1, 1};
  int down[3] = {1, 1, 1};
  if (f.componentCount == 3) {
    for (int c = 0; c < 3; ++c) {
      across[c] = HorizontalFactor(d.samplingFactors[c]);
      down[c] = VerticalFactor(d.samplingFactors[c]);
    }
  }
  const int hmax = *std::max_element(across, across + f.componentCount);
  const int vmax = *std::max_element(down, down + f.componentCount);
  f.mcuWidth = 8 * hmax;
  f.mcuHeight = 8 * vmax;
  f.mcusWide = CeilDiv(f.width, f.mcuWidth);
  const int32_t mcusHigh = CeilDiv(f.height, f.mcuHeight);
  f.mcuCount = f.mcusWide * mcusHigh;
  int slot = 0;
  for (int c = 0; c < f.componentCount; ++c) {
    JpegComponentGrid& g = f.components[c];
    g.across = across[c];
    g.down = down[c];
    // Outside General, chroma stays at slots 4 and 5 however few luminance blocks there are: Wide
    // has the stream order 0, 1, 4, 5.
    g.firstSlot = f.layout == JpegLayout::General || c == 0 ? slot : kLumaSlots + c - 1;
    g.gridWide = f.mcusWide * g.across;
    // For width 17 in Quad, luminance has gridWide 4 but codedWide 3, as the fourth block only
    // fills the MCU.
    g.codedWide = CeilDiv(CeilDiv(int64_t{f.width} * g.across, hmax), 8);
    g.codedHigh = CeilDiv(CeilDiv(int64_t{f.height} * g.down, vmax), 8);
    g.everyBlockCoded = g.codedWide == g.gridWide && g.codedHigh == mcusHigh * g.down;
    for (int b = 0; b < g.across * g.down; ++b) {
      f.slots[slot] = static_cast<uint8_t>(g.firstSlot + b);
      f.slotComponent[g.firstSlot + b] = static_cast<uint8_t>(c);
      // With across 2 and gridWide 4, blocks 0 to 3 lie at offsets 0, 1, 4 and 5.
      f.slotOffset[g.firstSlot + b] = b / g.across * g.gridWide + b % g.across;
      ++slot;
    }
  }
  f.slotCount = slot;
  return f;
}

}  // namespace lumio
