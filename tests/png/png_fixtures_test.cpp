// Files written by Pillow, ImageMagick, ffmpeg and a minimal writer decode to Pillow's pixels
// composited over black (tests/fixtures/png/README.md), at every CPU level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "png_file.h"
#include "tiff/decoded_rgb.h"

namespace lumio::test {
namespace {

std::vector<std::string> FixtureStems() {
  std::vector<std::string> stems;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(LUMIO_FIXTURES) + "/png")) {
    if (entry.path().extension() == ".ppm") stems.push_back(entry.path().stem().string());
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

class PngFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(PngFixture, MatchesPillowOverBlackAtEveryLevel) {
  const Bytes file = ReadPngFixture(GetParam());
  ASSERT_GT(file.size(), 26u);
  const RgbRaster expected =
      ReadNetpbm(std::string(LUMIO_FIXTURES) + "/png/" + GetParam() + ".ppm");
  ASSERT_GT(expected.width, 0);
  const bool palette = file[25] == 3;
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    BufferSlots slots;
    ASSERT_EQ(Decode(slots, file), kPngDecoded);
    uint8_t* block = slots.GetSlot(SlotId::Picture, 0);
    EXPECT_EQ(PictureHeader(block).BitsPerPixel(), palette ? 8 : 24);
    const RgbRaster decoded = PictureToRgb(block);
    ASSERT_EQ(decoded.width, expected.width);
    ASSERT_EQ(decoded.height, expected.height);
    const auto diff = std::mismatch(decoded.rgb.begin(), decoded.rgb.end(), expected.rgb.begin());
    ASSERT_TRUE(diff.first == decoded.rgb.end())
        << "level " << level << ": first difference at byte "
        << (diff.first - decoded.rgb.begin()) << ": " << int(*diff.first) << " against "
        << int(*diff.second);
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, PngFixture, ::testing::ValuesIn(FixtureStems()),
                         [](const auto& test) { return test.param; });

// Row padding is zero and the padding is inside the block: a 37-pixel row of 24 bits has
// 111 bytes and a stride of 112, an 8-bit one 37 bytes and a stride of 40.
TEST(PngPicture, RowsArePaddedWithZeros) {
  for (const char* stem : {"pil_rgb8", "im_palette8_adam7"}) {
    BufferSlots slots;
    ASSERT_EQ(Decode(slots, ReadPngFixture(stem)), kPngDecoded);
    const PictureHeader picture(slots.GetSlot(SlotId::Picture, 0));
    const uint32_t used = picture.Width() * picture.BitsPerPixel() / 8;
    EXPECT_EQ(picture.TotalSize(), picture.PixelOffset() + picture.Stride() * picture.Height());
    for (int32_t y = 0; y < picture.Height(); ++y) {
      for (uint32_t i = used; i < picture.Stride(); ++i) {
        ASSERT_EQ(picture.RowFromTop(y)[i], 0) << stem << " row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace lumio::test
