// GIF files written by ImageMagick, Pillow and giflib, decoded image by image and compared with
// giflib's decoding of the same file (see tests/fixtures/gif/README.md): each image alone on
// its background, in a picture of the right bit count with the image's colour table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/still/gif.h"
#include "gif_test_support.h"
#include "support/test_platform.h"

namespace lumio::test {
namespace {

// Decodes the fixture files with ReadGif and checks the pictures against reference files that
// share the fixture's name. Each parameter case first asks for image 0, which gives the image
// count and screen size, then asks for every image from 1 up to that count. All calls of a case
// share one BufferSlots, and each picture is read back from its Picture slot before the next call.
// The case without a colour table has no reference files and checks the refusal alone.
struct FixtureCase {
  const char* name;
  int screenWidth;
  int screenHeight;
  std::vector<int> bitsPerImage;  // one entry per image
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class GifFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

// Cuts at the last dot, so "photo256.gif" gives "photo256"; a name without a dot is kept whole.
std::string Stem(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

// GoogleTest accepts only letters, digits and underscores in a parameter name, so the dot and
// extension must go, and the stems must differ from each other.
std::string CaseName(const ::testing::TestParamInfo<FixtureCase>& param) {
  return Stem(param.param.name);
}

// Unsigned bytes let the result be compared directly with palette entries and with PictureIndices.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadFileBytes(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_P(GifFixtureTest, EveryImageMatchesTheReferenceDecoding) {
  const FixtureCase& c = GetParam();
  const std::string stem = Stem(c.name);
  const std::vector<uint8_t> file = ReadBytes(GifFixture(c.name));
  ASSERT_FALSE(file.empty());

  BufferSlots slots;
  int count = 0, width = 0, height = 0;
  ASSERT_EQ(ReadGif(slots, file.data(), file.size(), 0, count, width, height), kGifOk);
  EXPECT_EQ(count, static_cast<int>(c.bitsPerImage.size()));
  EXPECT_EQ(width, c.screenWidth);
  EXPECT_EQ(height, c.screenHeight);
  EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u) << "count mode builds no picture";

  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("image " + std::to_string(n));
    // The count goes into its own variable here, so that the loop bound cannot change while the
    // images are decoded.
    int unused = 0;
    ASSERT_EQ(ReadGif(slots, file.data(), file.size(), n, unused, width, height), kGifOk);
    const PictureHeader picture(slots.GetSlot(SlotId::Picture, 0));
    const int bits = c.bitsPerImage[static_cast<size_t>(n - 1)];
    ASSERT_EQ(picture.BitsPerPixel(), bits);
    ASSERT_EQ(picture.Width(), c.screenWidth);
    ASSERT_EQ(picture.Height(), c.screenHeight);
    const uint32_t stride = static_cast<uint32_t>(RowStride(static_cast<uint32_t>(width), bits));
    // Four bytes for each of the 1 << bits palette entries: 8 bytes at 1 bit, 64 at 4 bits, 1024
    // at 8 bits.
    EXPECT_EQ(picture.PixelOffset(), kHeadersSize + (4u << bits));
    EXPECT_EQ(picture.TotalSize(), picture.PixelOffset() + stride * static_cast<uint32_t>(height));
    EXPECT_EQ(picture.ColoursUsed(), 0u);

    const std::string expected = stem + "." + std::to_string(n);
    const std::vector<uint8_t> palette = ReadBytes(GifFixture(expected + ".pal"));
    for (uint32_t i = 0; i < (1u << bits); ++i) {
      const uint8_t* entry = picture.Palette() + 4 * i;
      // The reference palette has three bytes per entry and may be shorter than the picture's
      // palette, whose rest must be zero. With 8 colours in a 4-bit picture it is 24 bytes long:
      // entry 7 starts at 21 and is compared, entry 8 would start at 24 and must be black.
      const bool inTable = 3 * i < palette.size();
      EXPECT_EQ(entry[0], inTable ? palette[3 * i + 2] : 0) << "entry " << i;
      EXPECT_EQ(entry[1], inTable ? palette[3 * i + 1] : 0) << "entry " << i;
      EXPECT_EQ(entry[2], inTable ? palette[3 * i] : 0) << "entry " << i;
      EXPECT_EQ(entry[3], 0) << "entry " << i;
    }
    // The indices cover the whole screen, not just the image's rectangle, at one byte per pixel:
    // 1200 for a 40 x 30 screen.
    EXPECT_EQ(PictureIndices(picture), ReadBytes(GifFixture(expected + ".idx")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, GifFixtureTest,
    ::testing::Values(
        FixtureCase{"three_images.gif", 40, 30, {8, 8, 4}},
        FixtureCase{"interlaced_h10.gif", 6, 10, {8}},
        FixtureCase{"interlaced_h2.gif", 6, 2, {4}},
        FixtureCase{"interlaced_giflib_h10.gif", 5, 10, {8}},
        FixtureCase{"interlaced_giflib_h3.gif", 5, 3, {8}},
        FixtureCase{"interlaced_giflib_h2.gif", 5, 2, {8}},
        FixtureCase{"local16_over_global256.gif", 16, 8, {4}},
        FixtureCase{"global8_offset_bg3.gif", 41, 30, {4}},
        FixtureCase{"global8_offset_bg0.gif", 41, 30, {4}},
        FixtureCase{"local_offset_bg3.gif", 20, 12, {4}},
        FixtureCase{"local_offset_no_global.gif", 20, 12, {4}},
        FixtureCase{"two_colour_bg1.gif", 13, 5, {1}},
        FixtureCase{"photo256.gif", 160, 120, {8}},
        FixtureCase{"plasma64.gif", 50, 40, {8}},
        FixtureCase{"plasma128.gif", 70, 30, {8}},
        FixtureCase{"pillow_photo.gif", 96, 64, {8}}),
    CaseName);

TEST(GifFixture, AStreamWithoutAnyColourTableAboveOneBitIsRefused) {
  const std::vector<uint8_t> file = ReadBytes(GifFixture("no_colour_table.gif"));
  BufferSlots slots;
  int count = 0, width = 0, height = 0;
  ASSERT_EQ(ReadGif(slots, file.data(), file.size(), 0, count, width, height), kGifOk);
  // Counting succeeds on the same bytes because the missing table matters only once an image is
  // asked for.
  EXPECT_EQ(ReadGif(slots, file.data(), file.size(), 1, count, width, height),
            kGifNoColourTable);
  EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u);
}

}  // namespace
}  // namespace lumio::test
