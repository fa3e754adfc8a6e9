#include "pipeline/orientation.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cpu_features.h"
#include "picture_maker.h"

namespace lumio {
namespace {

using test::Colour;

struct Spot {
  int x, y;
};

// Where stored pixel (x, y) of a w x h picture (y from the top) lies in the upright picture,
// read off the tag's definition of where stored row 0 and column 0 lie.
Spot UprightSpot(int orientation, int w, int h, int x, int y) {
  switch (orientation) {
    case 2:
      return {w - 1 - x, y};  // column 0 on the right
    case 3:
      return {w - 1 - x, h - 1 - y};  // row 0 at the bottom, column 0 on the right
    case 4:
      return {x, h - 1 - y};  // row 0 at the bottom
    case 5:
      return {y, x};  // row 0 on the left, column 0 at the top
    case 6:
      return {h - 1 - y, x};  // row 0 on the right, column 0 at the top
    case 7:
      return {h - 1 - y, w - 1 - x};  // row 0 on the right, column 0 at the bottom
    case 8:
      return {y, w - 1 - x};  // row 0 on the left, column 0 at the bottom
    default:
      return {x, y};
  }
}

Colour PixelFromTop(const uint8_t* picture, int x, int y) {
  const int h = PictureHeader(const_cast<uint8_t*>(picture)).Height();
  return test::PixelAt(picture, x, h - 1 - y);
}

// Every pixel where the definition puts it, and zero row padding.
void ExpectUpright(const uint8_t* stored, const uint8_t* upright, int orientation) {
  const PictureHeader in(const_cast<uint8_t*>(stored));
  const PictureHeader out(const_cast<uint8_t*>(upright));
  const int w = in.Width(), h = in.Height();
  const bool swap = orientation >= 5;
  ASSERT_EQ(out.Width(), swap ? h : w);
  ASSERT_EQ(out.Height(), swap ? w : h);
  ASSERT_EQ(out.TotalSize(), 54 + out.Stride() * uint32_t(out.Height()));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Spot s = UprightSpot(orientation, w, h, x, y);
      ASSERT_EQ(PixelFromTop(upright, s.x, s.y), PixelFromTop(stored, x, y))
          << "stored " << x << "," << y;
    }
  }
  for (int row = 0; row < out.Height(); ++row) {
    const uint8_t* pixels = out.Pixels() + size_t(row) * out.Stride();
    for (uint32_t k = 3 * uint32_t(out.Width()); k < out.Stride(); ++k) ASSERT_EQ(pixels[k], 0);
  }
}

std::vector<uint8_t> Fixture(const std::string& name) {
  return test::FixtureBytes("orientation/" + name);
}

// ImageMagick's upright forms of a small picture for every tag value.
TEST(TurnUpright, MatchesImageMagicksAutoOrient) {
  std::vector<uint8_t> stored = Fixture("stored.bmp");
  ASSERT_EQ(stored.size(), 174u);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const std::vector<uint8_t> expected =
        Fixture("upright-" + std::to_string(orientation) + ".bmp");
    ASSERT_GT(expected.size(), 54u);
    BufferSlots slots;
    uint8_t* out = TurnUpright(slots, stored.data(), orientation);
    ASSERT_NE(out, nullptr);
    const PictureHeader header(out);
    ASSERT_EQ(header.TotalSize(), expected.size());
    EXPECT_EQ(header.Width(), PictureHeader(const_cast<uint8_t*>(expected.data())).Width());
    EXPECT_TRUE(std::equal(expected.begin() + 54, expected.end(), out + 54));
  }
}

// Sizes around the 8 x 8 blocks and the 512-row tiles of the transposing copy, odd widths
// whose rows carry padding (the source's holds junk), on every vector route.
TEST(TurnUpright, EveryOrientationSizeAndRouteMatchesTheDefinition) {
  const std::pair<int, int> sizes[] = {{1, 1},  {1, 9},   {9, 1},   {5, 3},     {8, 8},
                                       {13, 9}, {16, 24}, {17, 31}, {300, 141}, {141, 300}, {37, 601}};
  uint32_t noise = 5;
  for (const auto& [w, h] : sizes) {
    std::vector<uint8_t> stored = test::MakePicture24(w, h, [&](int, int) {
      return Colour{test::NoiseByte(noise), test::NoiseByte(noise), test::NoiseByte(noise)};
    });
    const std::vector<uint8_t> before = stored;
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " orientation " << orientation << " at "
                                        << CpuLevelName(ActiveCpuLevel()));
        BufferSlots slots;
        uint8_t* out = TurnUpright(slots, stored.data(), orientation);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out, stored.data());
        ExpectUpright(stored.data(), out, orientation);
        ASSERT_EQ(stored, before);
      }
    }
  }
}

TEST(TurnUpright, UprightAndUnknownValuesGiveThePictureItself) {
  std::vector<uint8_t> picture = test::MakePicture24(3, 2, [](int x, int y) {
    return Colour{uint8_t(x), uint8_t(y), 0};
  });
  BufferSlots slots;
  for (const int orientation : {1, 0, -1, 9, 255})
    EXPECT_EQ(TurnUpright(slots, picture.data(), orientation), picture.data()) << orientation;
  // A palette picture is not a working image: left as it is rather than read as 24-bit pixels.
  std::vector<uint8_t> palette = test::MakePalettePicture(3, 2, 8, {{1, 2, 3}}, {{0, 0, 0}});
  EXPECT_EQ(TurnUpright(slots, palette.data(), 6), palette.data());
}

// The turned picture is a slot request like any other: refused above the cap, null.
TEST(TurnUpright, ASlotThatCannotGrantThePictureGivesNull) {
  std::vector<uint8_t> picture = test::MakePicture24(30, 7, [](int x, int y) {
    return Colour{uint8_t(x), uint8_t(y), 0};
  });
  const uint64_t turnedBytes = 54 + uint64_t{(3 * 7 + 3) & ~3} * 30;
  BufferSlots tight, enough;
  tight.LimitRequests(turnedBytes - 1);
  EXPECT_EQ(TurnUpright(tight, picture.data(), 6), nullptr);
  enough.LimitRequests(turnedBytes);
  EXPECT_NE(TurnUpright(enough, picture.data(), 6), nullptr);
}

}  // namespace
}  // namespace lumio
