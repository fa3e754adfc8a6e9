#include "codecs/jpeg/jpeg_frame.h"

#include "base/picture.h"

namespace lumio {

JpegFrame DescribeFrame(const JpegDecoder& d, uint8_t* pixels) {
  JpegFrame f{};
  f.width = d.frameWidth;
  f.height = d.frameHeight;
  f.stride = static_cast<uint32_t>(RowStride(static_cast<uint32_t>(f.width), 24));
  f.pixels = pixels;
  f.blocksWide = (f.width + 7) / 8;
  f.blocksHigh = (f.height + 7) / 8;
  f.mcusWide = (f.width + 15) / 16;
  if (d.frameComponentCount == 1) {
    f.layout = JpegLayout::Grey;
  } else if (d.samplingProducts[0] == 4) {
    f.layout = JpegLayout::Quad;
  } else if (d.samplingProducts[0] == 2) {
    f.layout = JpegLayout::Wide;
  } else {
    f.layout = JpegLayout::Full;
  }
  switch (f.layout) {
    case JpegLayout::Quad:
      f.lumaBlocks = 4;
      f.mcuCount = f.mcusWide * ((f.height + 15) / 16);
      break;
    case JpegLayout::Wide:
      f.lumaBlocks = 2;
      f.mcuCount = f.mcusWide * f.blocksHigh;
      break;
    default:
      f.lumaBlocks = 1;
      f.mcuCount = f.blocksWide * f.blocksHigh;
      break;
  }
  return f;
}

}  // namespace lumio
