#include "pipeline/backdrop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "picture_maker.h"

namespace lumio::test {
namespace {

Colour Darkened(Colour c) {
  const auto d = [](uint8_t v) { return static_cast<uint8_t>(v * kBackdropDarken >> 8); };
  return {d(c.blue), d(c.green), d(c.red)};
}

// Every pixel of a width x height backdrop is c, and its row padding is zero.
void ExpectAllPixels(const uint8_t* backdrop, int width, int height, Colour c) {
  const PictureHeader header(const_cast<uint8_t*>(backdrop));
  ASSERT_EQ(header.Width(), width);
  ASSERT_EQ(header.Height(), height);
  ASSERT_EQ(header.BitsPerPixel(), 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(PixelAt(backdrop, x, y), c) << x << "," << y;
    }
    for (uint32_t k = 3 * width; k < header.Stride(); ++k) {
      ASSERT_EQ(header.Pixels()[y * header.Stride() + k], 0);
    }
  }
}

struct SizeCase {
  int width, height, screenWidth, screenHeight;
};

TEST(Backdrop, OneColourGivesExactlyItsDarkenedColour) {
  const SizeCase cases[] = {{1, 1, 1920, 1080},
                            {7, 3, 1080, 1920},
                            {401, 299, 33, 17},
                            {2, 900, 1, 1},
                            {640, 480, 1366, 768}};
  const Colour colour{200, 101, 7};
  for (const SizeCase& c : cases) {
    const auto picture = MakePicture24(c.width, c.height, [&](int, int) { return colour; });
    BufferSlots slots;
    const uint8_t* backdrop = MakeBackdrop(slots, picture.data(), c.screenWidth, c.screenHeight);
    ASSERT_NE(backdrop, nullptr);
    ExpectAllPixels(backdrop, c.screenWidth, c.screenHeight, Darkened(colour));
  }
}

// A picture of another aspect than the screen's gives up equal parts on both sides: here
// exactly the white bands, so nothing of them reaches the backdrop.
TEST(Backdrop, UsesTheCentreWithTheScreensAspect) {
  const Colour grey{90, 120, 150}, white{255, 255, 255};
  // 400 x 300 on 16:9 keeps rows 37 to 261 from the top (225 rows), 38 to 262 in memory order.
  const auto wide =
      MakePicture24(400, 300, [&](int, int y) { return y < 38 || y >= 263 ? white : grey; });
  // 300 x 300 on 9:16 keeps columns 66 to 233 (168 columns).
  const auto tall =
      MakePicture24(300, 300, [&](int x, int) { return x < 66 || x >= 234 ? white : grey; });
  BufferSlots slots;
  ExpectAllPixels(MakeBackdrop(slots, wide.data(), 1600, 900), 1600, 900, Darkened(grey));
  ExpectAllPixels(MakeBackdrop(slots, tall.data(), 900, 1600), 900, 1600, Darkened(grey));
}

// Noise loses its detail: neighbours differ by at most one or two levels, and the mean is the
// picture's darkened mean.
TEST(Backdrop, IsStronglyBlurredWithTheDarkenedMean) {
  uint32_t state = 99;
  const auto picture = MakePicture24(640, 480, [&](int, int) {
    return Colour{NoiseByte(state), NoiseByte(state), NoiseByte(state)};
  });
  double pictureSum[3] = {0, 0, 0};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Colour c = PixelAt(picture.data(), x, y);
      pictureSum[0] += c.blue;
      pictureSum[1] += c.green;
      pictureSum[2] += c.red;
    }
  }
  BufferSlots slots;
  const uint8_t* backdrop = MakeBackdrop(slots, picture.data(), 1024, 768);
  ASSERT_NE(backdrop, nullptr);
  double sum[3] = {0, 0, 0};
  int largestStep = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const Colour c = PixelAt(backdrop, x, y);
      sum[0] += c.blue;
      sum[1] += c.green;
      sum[2] += c.red;
      if (x > 0)
        largestStep = std::max(largestStep, std::abs(c.red - PixelAt(backdrop, x - 1, y).red));
      if (y > 0)
        largestStep = std::max(largestStep, std::abs(c.red - PixelAt(backdrop, x, y - 1).red));
    }
  }
  EXPECT_LE(largestStep, 1);
  for (int c = 0; c < 3; ++c) {
    const double expected = pictureSum[c] / (640 * 480) * kBackdropDarken / 256;
    EXPECT_NEAR(sum[c] / (1024 * 768), expected, 2.0) << c;
  }
}

// A hard edge becomes a wide ramp: the left half red, the right half blue. The ramp is centred
// (blue mirrors red), each pixel's red and blue add up to the darkened colour's level, less
// under one level of rounding on average, and it spreads over a wide band.
TEST(Backdrop, SpreadsAnEdgeOverAWideBand) {
  const Colour red{0, 0, 240}, blue{240, 0, 0};
  const auto picture = MakePicture24(150, 90, [&](int x, int) { return x < 75 ? red : blue; });
  BufferSlots slots;
  const uint8_t* backdrop = MakeBackdrop(slots, picture.data(), 1920, 1080);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(PixelAt(backdrop, 0, 500), Darkened(red));
  EXPECT_EQ(PixelAt(backdrop, 1919, 500), Darkened(blue));
  int mixed = 0;
  int sum = 0;
  for (int x = 0; x < 1920; ++x) {
    const Colour c = PixelAt(backdrop, x, 500);
    ASSERT_NEAR(c.red, PixelAt(backdrop, 1919 - x, 500).blue, 1) << x;
    sum += c.red + c.blue;
    if (c.red > 4 && c.blue > 4) ++mixed;
  }
  // Both are exact: 450 columns and a mean of 119.84 (each floor of the darkening costs half a
  // level); one blur pass fewer gives 374 columns, a truncating blur or enlargement 119.5.
  EXPECT_GE(mixed, 420);
  EXPECT_GE(sum / 1920.0, 119.7);
}

TEST(Backdrop, SlotSizeDependsOnTheScreenOnlyAndTheSourceIsKept) {
  uint32_t state = 5;
  const auto big = MakePicture24(4000, 3000, [&](int, int) {
    return Colour{NoiseByte(state), 0, 0};
  });
  const auto small = MakePicture24(40, 30, [&](int, int) { return Colour{1, 2, 3}; });
  const std::vector<uint8_t> bigBefore = big;
  BufferSlots bigSlots, smallSlots;
  ASSERT_NE(MakeBackdrop(bigSlots, big.data(), 1920, 1080), nullptr);
  ASSERT_NE(MakeBackdrop(smallSlots, small.data(), 1920, 1080), nullptr);
  EXPECT_EQ(big, bigBefore);
  EXPECT_EQ(bigSlots.Capacity(SlotId::Backdrop), smallSlots.Capacity(SlotId::Backdrop));
  const uint64_t screenPicture = PlanPicture(1920, 1080, 24)->totalBytes;
  EXPECT_LE(bigSlots.Capacity(SlotId::Backdrop), screenPicture + 36 * 1920 + 64 * 1024);
  // Only the backdrop's own slot is used.
  for (SlotId other : {SlotId::File, SlotId::Picture, SlotId::Conversion, SlotId::Scaled}) {
    EXPECT_EQ(bigSlots.Capacity(other), 0u);
  }
}

TEST(Backdrop, RefusesBadSizesAndAFailedSlot) {
  const auto picture = MakePicture24(8, 8, [](int, int) { return Colour{1, 2, 3}; });
  BufferSlots slots;
  EXPECT_EQ(MakeBackdrop(slots, picture.data(), 0, 100), nullptr);
  EXPECT_EQ(MakeBackdrop(slots, picture.data(), 100, -1), nullptr);
  EXPECT_EQ(MakeBackdrop(slots, picture.data(), kTargetLimit + 1, 1), nullptr);
  EXPECT_EQ(MakeBackdrop(slots, nullptr, 100, 100), nullptr);
  auto empty = picture;
  PictureHeader(empty.data()).SetWidth(0);
  EXPECT_EQ(MakeBackdrop(slots, empty.data(), 100, 100), nullptr);
  BufferSlots limited;
  limited.LimitRequests(100 * 100 * 3);
  EXPECT_EQ(MakeBackdrop(limited, picture.data(), 100, 100), nullptr);
  EXPECT_EQ(limited.Capacity(SlotId::Backdrop), 0u);
}

}  // namespace
}  // namespace lumio::test
