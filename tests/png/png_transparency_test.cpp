// tRNS keys of 16-bit pictures match all 16 bits of a sample: a pixel whose high bytes equal
// the key's but whose low bytes differ stays visible.
#include <gtest/gtest.h>

#include "png_file.h"
#include "tiff/decoded_rgb.h"

namespace lumio::test {
namespace {

TEST(PngTransparency, SixteenBitKeysMatchWholeSamples) {
  struct Case {
    uint8_t colourType;
    Bytes row;  // filter byte, then two pixels: the key, and the key with other low bytes
    Bytes key;
    uint8_t visible[3];
  };
  const Case cases[] = {
      {0, {0, 0x12, 0x34, 0x12, 0x35}, {0x12, 0x34}, {0x12, 0x12, 0x12}},
      {2, {0, 0x10, 0x01, 0x20, 0x02, 0x30, 0x03, 0x10, 0x01, 0x20, 0x02, 0x30, 0x04},
       {0x10, 0x01, 0x20, 0x02, 0x30, 0x03}, {0x10, 0x20, 0x30}},
  };
  for (const Case& c : cases) {
    BufferSlots slots;
    ASSERT_EQ(Decode(slots, MakePng(2, 1, 16, c.colourType, c.row, Chunk("tRNS", c.key))),
              kPngDecoded);
    const RgbRaster decoded = PictureToRgb(slots.GetSlot(SlotId::Picture, 0));
    EXPECT_EQ(decoded.rgb, (Bytes{0, 0, 0, c.visible[0], c.visible[1], c.visible[2]}))
        << "colour type " << int(c.colourType);
  }
}

}  // namespace
}  // namespace lumio::test
