#include "platform/x11/pixel_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/cpu_features.h"

namespace lumio::test {
namespace {

TEST(PixelLayout, PacksEveryTrueColourFormatItAccepts) {
  const uint8_t rgb[] = {0xFF, 0x80, 0x01, 0x00, 0x00, 0xFF};  // two pixels
  struct Case {
    const char* name;
    PixelLayout layout;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      // The byte outside the masks is set: opaque where it is an alpha channel.
      {"32-bit xRGB, LSB first", {32, false, 0xFF0000, 0xFF00, 0xFF},
       {0x01, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}},
      {"32-bit xRGB, MSB first", {32, true, 0xFF0000, 0xFF00, 0xFF},
       {0xFF, 0xFF, 0x80, 0x01, 0xFF, 0x00, 0x00, 0xFF}},
      {"32-bit xBGR", {32, false, 0xFF, 0xFF00, 0xFF0000},
       {0xFF, 0x80, 0x01, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
      {"24-bit packed", {24, false, 0xFF0000, 0xFF00, 0xFF}, {0x01, 0x80, 0xFF, 0xFF, 0x00, 0x00}},
      // 5-6-5: red 0xFF -> 31, green 0x80 -> 32 (rounded), blue 0x01 -> 0.
      {"16-bit 565, LSB first", {16, false, 0xF800, 0x07E0, 0x001F},
       {0x00, 0xFC, 0x1F, 0x00}},
      {"16-bit 555, LSB first", {16, false, 0x7C00, 0x03E0, 0x001F},
       {0x00, 0xFE, 0x1F, 0x80}},
      {"16-bit 565, MSB first", {16, true, 0xF800, 0x07E0, 0x001F},
       {0xFC, 0x00, 0x00, 0x1F}},
      // 3-3-2: red 7, green 0x80 -> 4 (rounded), blue 0.
      {"8-bit 332", {8, false, 0xE0, 0x1C, 0x03}, {0xF0, 0x03}},
      // 10 bits a channel: 0xFF -> 1023, 0x80 -> 514, 0x01 -> 4.
      {"30-bit deep colour", {32, false, 0x3FF00000, 0xFFC00, 0x3FF},
       {0x04, 0x08, 0xF8, 0xFF, 0xFF, 0x03, 0x00, 0xC0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IsPackable(c.layout)) << c.name;
    std::vector<uint8_t> out(c.bytes.size(), 0xEE);
    PixelPacker(c.layout).PackRow(rgb, 2, out.data());
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

// Rows of 1 to 13 pixels, so the shuffle's groups of four and the table loop's tail both run,
// at every CPU level: each pixel is the one Pixel gives, and nothing past the row is written.
TEST(PixelLayout, EveryRouteGivesThePixelsOfTheTables) {
  const PixelLayout layouts[] = {{32, false, 0xFF0000, 0xFF00, 0xFF},
                                 {32, false, 0xFF, 0xFF00, 0xFF0000},
                                 {32, false, 0xFF00, 0xFF0000, 0xFF000000},
                                 {32, true, 0xFF0000, 0xFF00, 0xFF},
                                 {32, false, 0x3FF00000, 0xFFC00, 0x3FF}};
  std::vector<uint8_t> rgb(3 * 13);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 + 11);
  for (const PixelLayout& layout : layouts) {
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      const PixelPacker packer(layout);
      for (size_t count = 1; count <= 13; ++count) {
        std::vector<uint8_t> out(4 * count + 4, 0xEE);
        packer.PackRow(rgb.data(), count, out.data());
        for (size_t i = 0; i < count; ++i) {
          const uint32_t pixel = packer.Pixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
          const uint8_t* at = &out[4 * i];
          const uint32_t got =
              layout.mostSignificantFirst
                  ? uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3]
                  : uint32_t{at[3]} << 24 | uint32_t{at[2]} << 16 | uint32_t{at[1]} << 8 | at[0];
          ASSERT_EQ(got, pixel) << std::hex << layout.redMask << " level " << level << " count "
                                << count << " pixel " << i;
        }
        ASSERT_EQ(out[4 * count], 0xEE) << "written past the row";
      }
    }
  }
}

TEST(PixelLayout, RefusesFormatsItCannotFill) {
  EXPECT_FALSE(IsPackable({12, false, 0xF00, 0xF0, 0xF}));
  EXPECT_FALSE(IsPackable({32, false, 0, 0xFF00, 0xFF}));
  EXPECT_FALSE(IsPackable({16, false, 0xFF0000, 0xFF00, 0xFF}));  // red beyond 16 bits
  EXPECT_FALSE(IsPackable({32, false, 0xF0F000, 0xFF00, 0xFF}));  // red in two pieces
}

}  // namespace
}  // namespace lumio::test
