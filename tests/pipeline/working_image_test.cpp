/*
 * Checks the conversion of pictures of several depths to 24 bits per pixel. Each test builds a
 * small picture in memory, passes it to MakeWorkingImage with fresh BufferSlots, and reads the
 * result back through PictureHeader and PixelAt. Palette inputs use indices whose expected colours
 * can be worked out by hand, while 24-bit input must come back as the same pointer.
 */
#include "pipeline/working_image.h"

#include <gtest/gtest.h>

#include "picture_maker.h"

namespace lumio {
namespace {

using test::Colour;
using test::PixelAt;

// The entries differ from each other and from black in all three values, so a wrong index, swapped
// channels or an unwritten pixel shows up.
const Colour kZero{1, 2, 3};
const Colour kOne{200, 100, 50};
const Colour kTwo{7, 8, 9};
const Colour kThree{90, 80, 70};

TEST(MakeWorkingImage, HandsBackATwentyFourBitPictureItself) {
  std::vector<uint8_t> picture = test::MakePicture24(3, 2, [](int x, int y) {
    return Colour{uint8_t(x), uint8_t(y), 9};
  });
  const std::vector<uint8_t> before = picture;
  BufferSlots slots;
  // Comparing pointers, not contents, rules out a copy; the caller's buffer is itself the result.
  EXPECT_EQ(MakeWorkingImage(slots, picture.data()), picture.data());
  EXPECT_EQ(picture, before);
}

TEST(MakeWorkingImage, OneBitRowsReadTheirBitsFromTheTopBitOfEachRowsFirstByte) {
  // Width 10: two bytes per row; the second row's first pixel is bit 7 of its own first byte.
  std::vector<uint8_t> picture = test::MakePalettePicture(
      10, 2, 1, {kZero, kOne}, {{0b10110000, 0b01000000}, {0b00000001, 0b11000000}});
  BufferSlots slots;
  uint8_t* working = MakeWorkingImage(slots, picture.data());
  ASSERT_NE(working, nullptr);
  const PictureHeader header(working);
  EXPECT_EQ(header.BitsPerPixel(), 24);
  EXPECT_EQ(header.PixelOffset(), 54u);
  // Ten pixels take 30 bytes, padded to a multiple of four: 32 per row.
  EXPECT_EQ(header.TotalSize(), 54u + 2 * 32);
  const int firstRow[10] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
  const int secondRow[10] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(PixelAt(working, x, 0), firstRow[x] ? kOne : kZero) << x;
    EXPECT_EQ(PixelAt(working, x, 1), secondRow[x] ? kOne : kZero) << x;
  }
}

TEST(MakeWorkingImage, FourBitOddWidthEndsOnAHighNibble) {
  // 0x12 holds pixels 1 and 2, high nibble first. In 0x3F only the 3 is a pixel; the F lies past
  // the width and has no palette entry.
  std::vector<uint8_t> picture =
      test::MakePalettePicture(3, 1, 4, {kZero, kOne, kTwo, kThree}, {{0x12, 0x3F}});
  BufferSlots slots;
  uint8_t* working = MakeWorkingImage(slots, picture.data());
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(PixelAt(working, 0, 0), kOne);
  EXPECT_EQ(PixelAt(working, 1, 0), kTwo);
  EXPECT_EQ(PixelAt(working, 2, 0), kThree);
}

TEST(MakeWorkingImage, EightBitRowsOfWidthFiveAreSixteenBytesApart) {
  std::vector<uint8_t> picture = test::MakePalettePicture(
      5, 2, 8, {kZero, kOne, kTwo, kThree}, {{0, 1, 2, 3, 2}, {3, 3, 1, 0, 1}});
  BufferSlots slots;
  uint8_t* working = MakeWorkingImage(slots, picture.data());
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(PictureHeader(working).Stride(), 16u);
  // Five pixels take 15 bytes, so one padding byte precedes the second row.
  const uint8_t* second = working + 54 + 16;
  EXPECT_EQ((Colour{second[0], second[1], second[2]}), kThree);
  EXPECT_EQ(PixelAt(working, 4, 0), kTwo);
  EXPECT_EQ(PixelAt(working, 2, 1), kOne);
}

TEST(MakeWorkingImage, AnotherDepthGivesABlackPictureOfItsSize) {
  // The set bits select no colour here: 2 bits per pixel still yields black.
  std::vector<uint8_t> picture = test::MakePalettePicture(4, 3, 2, {kOne}, {{0xFF}});
  BufferSlots slots;
  uint8_t* working = MakeWorkingImage(slots, picture.data());
  ASSERT_NE(working, nullptr);
  const PictureHeader header(working);
  EXPECT_EQ(header.Width(), 4);
  EXPECT_EQ(header.Height(), 3);
  EXPECT_EQ(header.BitsPerPixel(), 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(working, x, y), (Colour{0, 0, 0}));
}

}  // namespace
}  // namespace lumio
