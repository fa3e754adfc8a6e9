/*
 * Derives one piece's block and MCU geometry from the parsed frame header, so the scan loops can
 * address blocks and pixels without consulting the sampling factors again.
 */
#include "codecs/jpeg/jpeg_frame.h"

#include "base/picture.h"

namespace lumio {
namespace {

// Only the first component's factors choose the layout; any pair not listed, 0x11 among them,
// counts as Full.
JpegLayout LayoutOf(const JpegDecoder& d) {
  if (d.frameComponentCount == 1) return JpegLayout::Grey;
  switch (d.samplingFactors[0]) {
    case 0x22:
      return JpegLayout::Quad;
    case 0x21:
      return JpegLayout::Wide;
    case 0x12:
      return JpegLayout::Tall;
    default:
      return JpegLayout::Full;
  }
}

}  // namespace

JpegFrame DescribeFrame(const JpegDecoder& d, uint8_t* pixels) {
  JpegFrame f{};
  f.width = d.frameWidth;
  f.height = d.frameHeight;
  f.stride = static_cast<uint32_t>(RowStride(static_cast<uint32_t>(f.width), 24));
  f.pixels = pixels;
  f.blocksWide = (f.width + 7) / 8;
  f.blocksHigh = (f.height + 7) / 8;
  f.layout = LayoutOf(d);
  const bool twoWide = f.layout == JpegLayout::Quad || f.layout == JpegLayout::Wide;
  const bool twoHigh = f.layout == JpegLayout::Quad || f.layout == JpegLayout::Tall;
  f.mcuWidth = twoWide ? 16 : 8;
  f.mcuHeight = twoHigh ? 16 : 8;
  f.lumaBlocks = (twoWide ? 2 : 1) * (twoHigh ? 2 : 1);
  // Partial MCUs count as whole ones: a Quad frame 17 pixels wide has 2 MCUs per row, so
  // lumaGridWide is 4 while blocksWide is 3.
  f.mcusWide = (f.width + f.mcuWidth - 1) / f.mcuWidth;
  f.mcuCount = f.mcusWide * ((f.height + f.mcuHeight - 1) / f.mcuHeight);
  f.lumaGridWide = twoWide ? 2 * f.mcusWide : f.mcusWide;
  return f;
}

}  // namespace lumio
