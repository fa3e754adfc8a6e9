// Files written by Pillow, libtiff's tiffcp and ImageMagick decode to the pixels that Pillow
// decodes from them (see tests/fixtures/tiff/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "base/slots.h"
#include "codecs/still/tiff.h"
#include "decoded_rgb.h"
#include "support/test_platform.h"

namespace lumio::test {
namespace {

struct FixtureCase {
  const char* name;  // file stem in tests/fixtures/tiff
  int bits;          // depth of the decoded picture
  // Largest difference allowed in a sample: JPEG strips are decoded by our JPEG decoder, whose
  // transform rounds otherwise than libjpeg's (the reference), by one level here and there.
  int tolerance = 0;
};

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
  }
  return largest;
}

// Has no state of its own; it only ties the test body to the table of FixtureCase values below.
class TiffFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(TiffFixture, MatchesIndependentDecoder) {
  const std::string stem = std::string(LUMIO_FIXTURES) + "/tiff/" + GetParam().name;
  const std::string file = ReadFileBytes(stem + ".tif");
  ASSERT_FALSE(file.empty());
  RgbRaster expected = ReadNetpbm(stem + ".ppm");
  if (expected.width == 0) expected = ReadNetpbm(stem + ".pbm");
  ASSERT_GT(expected.width, 0);

  BufferSlots slots;
  ASSERT_EQ(LoadTiff(slots, reinterpret_cast<const uint8_t*>(file.data()), file.size()),
            kTiffDecoded);
  uint8_t* block = slots.GetSlot(SlotId::Picture, 0);
  const PictureHeader picture(block);
  EXPECT_EQ(picture.BitsPerPixel(), GetParam().bits);
  const RgbRaster decoded = PictureToRgb(block);
  ASSERT_EQ(decoded.width, expected.width);
  ASSERT_EQ(decoded.height, expected.height);
  if (GetParam().tolerance == 0) {
    EXPECT_TRUE(decoded.rgb == expected.rgb);
  } else {
    EXPECT_LE(LargestDifference(decoded.rgb, expected.rgb), GetParam().tolerance);
  }
}

// The file stems also become the test names, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Writers, TiffFixture,
    ::testing::Values(FixtureCase{"rgb_le_none", 24}, FixtureCase{"rgb_be_lzw_strips", 24},
                      FixtureCase{"rgb_le_packbits_strips", 24},
                      FixtureCase{"rgb_noise_be_lzw", 24}, FixtureCase{"grey8_le_lzw", 8},
                      FixtureCase{"grey8_be_packbits_strips", 8},
                      FixtureCase{"grey8_white_is_zero", 8}, FixtureCase{"grey4_le_none", 4},
                      FixtureCase{"grey4_white_is_zero", 4}, FixtureCase{"palette8_le_none", 8},
                      FixtureCase{"palette8_be_lzw", 8}, FixtureCase{"palette4_le_lzw", 4},
                      FixtureCase{"bilevel_black_is_zero", 1},
                      FixtureCase{"bilevel_white_is_zero_packbits", 1},
                      FixtureCase{"bilevel_ccitt_rle", 1},
                      FixtureCase{"ccitt_runs_white_is_zero_strips", 1},
                      FixtureCase{"two_directories", 24}),
    [](const auto& test) { return std::string(test.param.name); });

// Predictor, Deflate, 16-bit samples, alpha and JPEG, as ImageMagick and libtiff write them.
INSTANTIATE_TEST_SUITE_P(
    Editors, TiffFixture,
    ::testing::Values(FixtureCase{"im_rgb_lzw_predictor", 24}, FixtureCase{"im_rgb_zip", 24},
                      FixtureCase{"im_rgb16_zip", 24}, FixtureCase{"im_grey16_none", 8},
                      FixtureCase{"im_rgba_lzw_predictor", 24},
                      FixtureCase{"im_rgba16_zip", 24},
                      FixtureCase{"im_rgba_associated_zip", 24},
                      FixtureCase{"im_grey_alpha_lzw", 8},
                      FixtureCase{"lzw_predictor_grey8_strips", 8},
                      FixtureCase{"zip_rgb_be_strips", 24},
                      FixtureCase{"lzw_predictor_rgb16_be_strips", 24},
                      FixtureCase{"old_deflate_rgb_predictor", 24},
                      FixtureCase{"jpeg_ycbcr_strips", 24, 2}, FixtureCase{"jpeg_grey", 24, 1},
                      FixtureCase{"lzw_early_rgb_strips", 24}, FixtureCase{"lzw_early_noise", 24},
                      // Not turned by the decoder: the stored pixels.
                      FixtureCase{"orientation_6_tiffset", 24},
                      FixtureCase{"orientation_8_be_exiftool", 24}),
    [](const auto& test) { return std::string(test.param.name); });

// JPEG strips of red, green and blue components, as ImageMagick (one strip; strips of 16 rows)
// and tiffcp -c jpeg:r (strips of 8 rows; a copy with the component ids 1, 2, 3 that a JPEG
// file would take for YCbCr) write them, against ImageMagick's decoding at every vector level:
// within the 2 levels allowed for the YCbCr strips, and the same bytes at each level.
TEST(TiffFixtures, JpegOfRgbComponentsMatchesImageMagickAtEveryLevel) {
  for (const char* name : {"im_rgb_jpeg", "im_rgb_jpeg_strips", "jpeg_rgb_strips",
                           "jpeg_rgb_ids123"}) {
    const std::string stem = std::string(LUMIO_FIXTURES) + "/tiff/" + name;
    const std::string file = ReadFileBytes(stem + ".tif");
    const RgbRaster expected = ReadNetpbm(stem + ".ppm");
    ASSERT_GT(expected.width, 0) << name;
    std::vector<uint8_t> first;
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      const char* levelName = CpuLevelName(ActiveCpuLevel());
      BufferSlots slots;
      ASSERT_EQ(LoadTiff(slots, reinterpret_cast<const uint8_t*>(file.data()), file.size()),
                kTiffDecoded)
          << name << " at " << levelName;
      const RgbRaster decoded = PictureToRgb(slots.GetSlot(SlotId::Picture, 0));
      ASSERT_EQ(decoded.width, expected.width) << name;
      ASSERT_EQ(decoded.height, expected.height) << name;
      EXPECT_LE(LargestDifference(decoded.rgb, expected.rgb), 2) << name << " at " << levelName;
      if (level == 0) first = decoded.rgb;
      EXPECT_TRUE(decoded.rgb == first) << name << " at " << levelName;
    }
  }
}

}  // namespace
}  // namespace lumio::test
