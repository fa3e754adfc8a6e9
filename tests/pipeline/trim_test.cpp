#include "pipeline/trim.h"

#include <gtest/gtest.h>

#include "picture_maker.h"

namespace lumio {
namespace {

using test::Colour;

const Colour kWhite{255, 255, 255};

struct PixelCase {
  Colour colour;
  int level;
  bool content;
};

TEST(TrimBorders, LightAndDarkPixelsAreNotContent) {
  const PixelCase cases[] = {
      {{192, 192, 192}, 8, false},  // light: every value at least 192
      {{191, 255, 255}, 8, true},
      {{255, 191, 255}, 8, true},
      {{8, 8, 8}, 8, false},        // dark: OR at most the level
      {{8, 7, 0}, 8, true},         // OR 15 is above 8 though no value is
      {{0, 0, 0}, 1, false},
      {{1, 0, 0}, 1, false},
      {{2, 0, 0}, 1, true},
      {{48, 16, 0}, 64, false},
      {{65, 0, 0}, 64, true},
      {{32, 33, 0}, 32, true},
  };
  for (const PixelCase& c : cases) {
    // The pixel sits at column 1, row 1 of a white 3 x 3 picture.
    std::vector<uint8_t> picture = test::MakePicture24(3, 3, [&](int x, int y) {
      return x == 1 && y == 1 ? c.colour : kWhite;
    });
    const std::vector<uint8_t> before = picture;
    const int result = TrimBorders(picture.data(), c.level);
    const PictureHeader header(picture.data());
    const Colour& k = c.colour;
    SCOPED_TRACE(testing::Message() << int(k.blue) << "," << int(k.green) << "," << int(k.red)
                                    << " level " << c.level);
    if (c.content) {
      EXPECT_EQ(result, kTrimDone);
      EXPECT_EQ(header.Width(), 1);
      EXPECT_EQ(header.Height(), 1);
      EXPECT_EQ(test::PixelAt(picture.data(), 0, 0), c.colour);
    } else {
      EXPECT_EQ(result, kTrimNoContent);
      EXPECT_EQ(picture, before);
    }
  }
}

TEST(TrimBorders, SingleRedPixelOnAWhitePaletteBecomesOnePaddedPixel) {
  const std::vector<Colour> palette = {kWhite, {0, 0, 255}};
  std::vector<uint8_t> picture = test::MakePalettePicture(
      5, 4, 8, palette, {{0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
  EXPECT_EQ(TrimBorders(picture.data(), 8), kTrimDone);
  const PictureHeader header(picture.data());
  EXPECT_EQ(header.Width(), 1);
  EXPECT_EQ(header.Height(), 1);
  EXPECT_EQ(header.Stride(), 4u);
  EXPECT_EQ(header.TotalSize(), header.PixelOffset() + 4);
  EXPECT_EQ(header.PixelOffset(), 54u + 1024);
  const uint8_t* pixels = header.Pixels();
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(header.Palette()[4 + 2], 255);  // the palette stays
}

TEST(TrimBorders, PicturesWithoutContentOrWithContentInEveryCornerStayAsTheyAre) {
  const Colour grey{100, 120, 140};
  struct Case {
    const char* name;
    std::function<Colour(int, int)> colourAt;
    int result;
  };
  const Case cases[] = {
      {"white and near black",
       [](int x, int y) { return (x + y) % 2 ? kWhite : Colour{3, 2, 1}; }, kTrimNoContent},
      {"a content pixel in every corner",
       [&](int x, int y) { return (x == 0 || x == 6) && (y == 0 || y == 4) ? grey : kWhite; },
       kTrimDone},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> picture = test::MakePicture24(7, 5, c.colourAt);
    const std::vector<uint8_t> before = picture;
    EXPECT_EQ(TrimBorders(picture.data(), 8), c.result) << c.name;
    EXPECT_EQ(picture, before) << c.name;
  }
}

TEST(TrimBorders, OneAndFourBitPicturesAreNotTrimmed) {
  for (const uint16_t bits : std::initializer_list<uint16_t>{1, 4}) {
    std::vector<uint8_t> picture =
        test::MakePalettePicture(8, 2, bits, {kWhite, {9, 99, 199}}, {{0, 0x10}, {0, 0}});
    const std::vector<uint8_t> before = picture;
    EXPECT_EQ(TrimBorders(picture.data(), 8), kTrimDone) << bits;
    EXPECT_EQ(picture, before) << bits;
  }
}

TEST(TrimBorders, MovesTheContentRowsToTheStartAndZeroesTheirPadding) {
  // 9 x 6 white picture with content in columns 2..6 of rows 1..3 (a box with holes of white
  // inside, so the box is found from its outermost pixels).
  auto inBox = [](int x, int y) { return x >= 2 && x <= 6 && y >= 1 && y <= 3; };
  auto boxColour = [](int x, int y) {
    return (x + y) % 3 == 0 ? kWhite : Colour{uint8_t(10 * x), uint8_t(20 * y), 77};
  };
  std::vector<uint8_t> picture = test::MakePicture24(9, 6, [&](int x, int y) {
    return inBox(x, y) ? boxColour(x, y) : kWhite;
  });
  ASSERT_EQ(TrimBorders(picture.data(), 8), kTrimDone);
  const PictureHeader header(picture.data());
  ASSERT_EQ(header.Width(), 5);
  ASSERT_EQ(header.Height(), 3);
  EXPECT_EQ(header.TotalSize(), 54u + 3 * 16);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(test::PixelAt(picture.data(), x, y), boxColour(x + 2, y + 1)) << x << "," << y;
    EXPECT_EQ(header.Pixels()[16 * y + 15], 0) << y;
  }
}

}  // namespace
}  // namespace lumio
