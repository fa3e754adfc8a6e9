#include "present/surface_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/cpu_features.h"
#include "working_image.h"

namespace lumio::test {
namespace {

// Pixel values in these tests avoid 0xAB, or an unwritten byte couldn't be told from a written
// one.
constexpr uint8_t kUntouched = 0xAB;

// Surface memory of width x height pixels at bytesPerPixel, with padding bytes at the end of
// every row, all set to kUntouched.
class TestSurface {
 public:
  // The pitch is the row length with padding: 4 pixels of 4 bytes and 6 more make 22. The bits
  // pointer can only be set in the body, once bytes_ exists; it points into this object's own
  // vector, so a surface is used in place and not copied.
  TestSurface(int width, int height, int bytesPerPixel, int padding = 6)
      : bytesPerPixel_(bytesPerPixel),
        memory_{nullptr, width * bytesPerPixel + padding, width, height},
        bytes_(static_cast<size_t>(memory_.pitch) * height, kUntouched) {
    memory_.bits = bytes_.data();
  }
  const SurfaceMemory& Memory() const { return memory_; }
  // There is no range check: x equal to the width gives the first padding byte of that row, which
  // the clipping tests read.
  const uint8_t* At(int x, int y) const {
    return bytes_.data() + y * memory_.pitch + x * bytesPerPixel_;
  }
  uint16_t Pixel16(int x, int y) const {
    uint16_t value;
    std::memcpy(&value, At(x, y), 2);
    return value;
  }
  // Whether no byte of the surface was written.
  bool Untouched() const {
    for (uint8_t b : bytes_) {
      if (b != kUntouched) return false;
    }
    return true;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  int bytesPerPixel_;
  // Must stay declared before bytes_, whose size is computed from the pitch during construction.
  SurfaceMemory memory_;
  std::vector<uint8_t> bytes_;
};

const Format16 kRgb565 = AnalyseFormat16({0xF800, 0x07E0, 0x001F});
const Format16 kRgb555 = AnalyseFormat16({0x7C00, 0x03E0, 0x001F});
// Masks are given red, green, blue; 0x001F in first place puts red at bit 0.
const Format16 kBgr555 = AnalyseFormat16({0x001F, 0x03E0, 0x7C00});
const Format16 kBgr565 = AnalyseFormat16({0x001F, 0x07E0, 0xF800});

struct Pixel16Case {
  const char* name;
  Format16 format;
  Bgr colour;
  uint16_t expected;
};

class Pixel16Test : public ::testing::TestWithParam<Pixel16Case> {};

// A row of 19 pixels: two groups of eight for the vector route and a tail for the plain loop,
// at every CPU level.
TEST_P(Pixel16Test, EachFieldGetsTheHighBitsOfItsColour) {
  const Pixel16Case& c = GetParam();
  constexpr int kWidth = 19;
  TestPicture picture(kWidth, 1);
  for (int x = 0; x < kWidth; ++x) picture.Set(x, 0, c.colour);
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    TestSurface surface(kWidth, 1, 2);
    ConvertPicture(picture.Data(), 0, 0, surface.Memory(), 16, c.format);
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(surface.Pixel16(x, 0), c.expected) << "level " << level << ", pixel " << x;
    }
  }
}

// Colours are listed blue, green, red. Bgr565 with {8, 4, 0}: blue 8 >> 3 = 1 at bit 11 gives
// 0x0800, green 4 >> 2 = 1 at bit 5 gives 0x0020, together 0x0820. Values too small for a field's
// lowest bit, such as 7 in five bits, become 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, Pixel16Test,
    ::testing::Values(
        Pixel16Case{"Rgb565White", kRgb565, {255, 255, 255}, 0xFFFF},
        // green 4 >> 2 = 1 at bit 5, blue 8 >> 3 = 1 at bit 0.
        Pixel16Case{"Rgb565LowGreenAndBlue", kRgb565, {8, 4, 0}, 0x0021},
        Pixel16Case{"Rgb565RedOnly", kRgb565, {0, 0, 0xF8}, 0xF800},
        Pixel16Case{"Rgb565DropsLowBits", kRgb565, {7, 3, 7}, 0x0000},
        Pixel16Case{"Rgb555Eights", kRgb555, {8, 8, 8}, 0x0421},
        Pixel16Case{"Rgb555White", kRgb555, {255, 255, 255}, 0x7FFF},
        Pixel16Case{"Rgb555Mixed", kRgb555, {0x10, 0x20, 0x80}, (0x10 << 10) | (4 << 5) | 2},
        // Red and blue exchanged.
        Pixel16Case{"Bgr555", kBgr555, {0x80, 0x20, 0x10}, (0x10 << 10) | (4 << 5) | 2},
        Pixel16Case{"Bgr565", kBgr565, {8, 4, 0}, 0x0820}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Rows of 1 to 13 pixels, so the vector route's groups of four and its tail both run, at every
// CPU level; the padding after each row stays as it was too.
TEST(ConvertPictureTest, ThirtyTwoBitsCopiesBlueGreenRedAndLeavesTheFourthByte) {
  for (int width = 1; width <= 13; ++width) {
    TestPicture picture(width, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < width; ++x) {
        picture.Set(x, y, {uint8_t(3 * x + 1), uint8_t(3 * x + 2 + y), uint8_t(3 * x + 3)});
      }
    }
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      TestSurface surface(width, 2, 4);
      ConvertPicture(picture.Data(), 0, 0, surface.Memory(), 32, {});
      std::vector<uint8_t> expected;
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
          expected.insert(expected.end(), {uint8_t(3 * x + 1), uint8_t(3 * x + 2 + y),
                                           uint8_t(3 * x + 3), kUntouched});
        }
        expected.insert(expected.end(), 6, kUntouched);  // the row's padding
      }
      ASSERT_EQ(surface.Bytes(), expected) << "width " << width << ", level " << level;
    }
  }
}

TEST(ConvertPictureTest, TwentyFourBitsCopiesTheBytesAsTheyAre) {
  TestPicture picture(2, 1);
  picture.Set(0, 0, {1, 2, 3});
  picture.Set(1, 0, {4, 5, 6});
  TestSurface surface(3, 1, 3);
  ConvertPicture(picture.Data(), 1, 0, surface.Memory(), 24, {});
  // Three untouched bytes for the skipped column 0, six copied ones, then the first padding byte.
  const uint8_t expected[] = {kUntouched, kUntouched, kUntouched, 1, 2, 3, 4, 5, 6, kUntouched};
  EXPECT_EQ(std::memcmp(surface.At(0, 0), expected, sizeof expected), 0);
}

// Every pixel of a picture its own value: blue = column, green = row from the top.
TestPicture NumberedPicture(int width, int height) {
  TestPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0x77});
    }
  }
  return picture;
}

// (x, y) of the surface holds picture pixel (column, row), at 32 bits.
void ExpectPictureAt(const TestSurface& surface, int x, int y, int column, int row) {
  const uint8_t* p = surface.At(x, y);
  EXPECT_EQ(p[0], column) << "surface (" << x << ", " << y << ")";
  EXPECT_EQ(p[1], row) << "surface (" << x << ", " << y << ")";
  EXPECT_EQ(p[2], 0x77) << "surface (" << x << ", " << y << ")";
}

TEST(ConvertPictureTest, TopRowOfThePictureGoesToSurfaceRowY) {
  // Width 3: rows are padded to 12 bytes, so a wrong stride shows as shifted pixels.
  const TestPicture picture = NumberedPicture(3, 2);
  TestSurface surface(5, 4, 4);
  ConvertPicture(picture.Data(), 1, 2, surface.Memory(), 32, {});
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column)
      ExpectPictureAt(surface, 1 + column, 2 + row, column, row);
  }
  // The picture covers columns 1 to 3 and rows 2 to 3; these are pixels just left, right and
  // above.
  EXPECT_EQ(surface.At(0, 2)[0], kUntouched);
  EXPECT_EQ(surface.At(4, 3)[0], kUntouched);
  EXPECT_EQ(surface.At(1, 1)[0], kUntouched);
}

TEST(ConvertPictureTest, LargerPictureIsClippedFromTheRowThatLandsOnRowZero) {
  // 7 x 6 centred on 4 x 3: x = (4 - 7) / 2 = -1, y = (3 - 6) / 2 = -1.
  const TestPicture picture = NumberedPicture(7, 6);
  TestSurface surface(4, 3, 4);
  ConvertPicture(picture.Data(), -1, -1, surface.Memory(), 32, {});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) ExpectPictureAt(surface, x, y, x + 1, y + 1);
  }
  // The row padding of the surface stays as it was.
  EXPECT_EQ(surface.At(4, 0)[0], kUntouched);
  EXPECT_EQ(surface.At(4, 2)[5], kUntouched);
}

TEST(ConvertPictureTest, PictureBelowAndRightOfTheSurfaceIsClippedThere) {
  const TestPicture picture = NumberedPicture(3, 3);
  TestSurface surface(4, 4, 4);
  // Only row 0 and columns 0 and 1 of the picture fit, at (2, 3) and (3, 3).
  ConvertPicture(picture.Data(), 2, 3, surface.Memory(), 32, {});
  ExpectPictureAt(surface, 2, 3, 0, 0);
  ExpectPictureAt(surface, 3, 3, 1, 0);
  EXPECT_EQ(surface.At(4, 3)[0], kUntouched);  // padding after the last pixel of the row
}

TEST(ConvertPictureTest, NothingIsWrittenOutsideTheSurface) {
  const TestPicture picture = NumberedPicture(3, 3);
  struct Place {
    int x, y;
  };
  // The first four places touch the 4 x 4 surface without overlapping it: a 3 wide picture at x =
  // -3 ends just before column 0. At 2000000000 an offset of four bytes per pixel would overflow a
  // 32-bit int, so clipping must come before any address is worked out.
  for (const Place p : {Place{4, 0}, Place{-3, 0}, Place{0, 4}, Place{0, -3}, Place{-2000000000, 5},
                        Place{2000000000, 2000000000}}) {
    TestSurface surface(4, 4, 4);
    ConvertPicture(picture.Data(), p.x, p.y, surface.Memory(), 32, {});
    EXPECT_TRUE(surface.Untouched()) << p.x << ", " << p.y;
  }
}

TEST(ConvertPictureTest, OtherDepthsWriteNothing) {
  const TestPicture picture = NumberedPicture(2, 2);
  // 15 writes nothing even though a valid 16-bit format is passed with it.
  for (int depth : {8, 15, 0}) {
    TestSurface surface(2, 2, 4);
    ConvertPicture(picture.Data(), 0, 0, surface.Memory(), depth, kRgb565);
    EXPECT_TRUE(surface.Untouched()) << depth;
  }
}

}  // namespace
}  // namespace lumio::test
