#include "pipeline/trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>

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

// Trims picture (width x height) and checks the result against the bounding box of the pixels
// isContent(x, y) names; kept(trimmed, x, y, cropX, cropY) compares pixel (x, y) of the
// original with pixel (cropX, cropY) of the trimmed picture.
void ExpectTrimmedToContent(std::vector<uint8_t>& picture, int level, int width, int height,
                            const std::function<bool(int, int)>& isContent,
                            const std::function<bool(const uint8_t*, int, int, int, int)>& kept) {
  int left = width, right = -1, first = height, last = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!isContent(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      first = std::min(first, y), last = std::max(last, y);
    }
  }
  const int result = TrimBorders(picture.data(), level);
  const PictureHeader header(picture.data());
  if (right < 0) {
    EXPECT_EQ(result, kTrimNoContent);
    EXPECT_EQ(header.Width(), width);
    return;
  }
  ASSERT_EQ(result, kTrimDone);
  ASSERT_EQ(header.Width(), right - left + 1);
  ASSERT_EQ(header.Height(), last - first + 1);
  for (int y = first; y <= last; ++y)
    for (int x = left; x <= right; ++x)
      ASSERT_TRUE(kept(picture.data(), x, y, x - left, y - first)) << x << "," << y;
}

// Wide rows of border pixels are passed over in groups; the crop must still follow the pixel
// rule exactly, also for pixels whose values are each within the level but whose OR is not,
// and for groups that mix light and dark pixels.
TEST(TrimBorders, WideRowsCropExactlyToThePixelRule) {
  const uint8_t nearDark[] = {0, 1, 2, 3, 4, 6, 7, 8, 15, 16, 31, 64, 100, 127};
  const uint8_t light[] = {192, 193, 200, 224, 255};
  const uint8_t nearLight[] = {128, 160, 191, 192, 255};  // light only without 128..191
  std::mt19937 random(20261220);
  for (const int level : {-1, 0, 1, 2, 3, 6, 7, 8, 16, 100, 127, 254, 255, 300}) {
    const auto isContent = [level](const Colour& c) {
      return (c.blue & c.green & c.red) < 192 && (c.blue | c.green | c.red) > level;
    };
    for (int trial = 0; trial < 80; ++trial) {
      const int width = 1 + static_cast<int>(random() % 70);
      const int height = 1 + static_cast<int>(random() % 4);
      const auto contentOdds = 1 + random() % 400;  // out of 1000 pixels
      // Runs of one kind of pixel, so that whole groups of each kind occur.
      std::vector<Colour> colours(size_t(width) * height);
      unsigned long kind = 0, run = 0;
      for (Colour& c : colours) {
        if (run-- == 0) kind = random() % 1000, run = random() % 24;
        uint8_t v[3] = {0, 0, 0};  // kind % 4 == 3: black
        for (uint8_t& b : v) {
          if (kind < contentOdds) b = uint8_t(random());
          else if (kind % 4 == 0) b = nearDark[random() % std::size(nearDark)];
          else if (kind % 4 == 1) b = light[random() % std::size(light)];
          else if (kind % 4 == 2) b = nearLight[random() % std::size(nearLight)];
        }
        c = {v[0], v[1], v[2]};
      }
      const auto at = [&](int x, int y) { return colours[size_t(y) * width + x]; };
      std::vector<uint8_t> picture = test::MakePicture24(width, height, at);
      SCOPED_TRACE(testing::Message() << "level " << level << " trial " << trial);
      ExpectTrimmedToContent(
          picture, level, width, height, [&](int x, int y) { return isContent(at(x, y)); },
          [&](const uint8_t* trimmed, int x, int y, int cropX, int cropY) {
            return test::PixelAt(trimmed, cropX, cropY) == at(x, y);
          });
    }
  }
}

// Plain backgrounds of 8-bit pictures are passed over eight equal indices at a time; runs of
// equal content indices, of border indices and mixed runs must still crop by the palette.
TEST(TrimBorders, EightBitRunsCropExactlyToThePalette) {
  std::vector<Colour> palette(256);
  for (int i = 0; i < 256; ++i)  // even entries border (black or white), odd ones content
    palette[i] = i % 2 ? Colour{uint8_t(i), 100, 50} : i % 4 ? kWhite : Colour{0, 0, 0};
  std::mt19937 random(1220);
  for (int trial = 0; trial < 300; ++trial) {
    const int width = 1 + static_cast<int>(random() % 70);
    const int height = 1 + static_cast<int>(random() % 4);
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(width));
    unsigned long run = 0;
    uint8_t index = 0;
    for (auto& row : rows) {
      for (uint8_t& pixel : row) {
        if (run-- == 0) index = uint8_t(random() % 8), run = random() % 24;
        // Mostly runs of one border index; now and then a content index or a mixed run.
        if (random() % 16 == 0) pixel = uint8_t(random());
        else if (index < 6) pixel = uint8_t(2 * index);
        else if (index == 6) pixel = uint8_t(random() % 4 * 2);  // border, but not one index
        else pixel = 9;
      }
    }
    std::vector<uint8_t> picture = test::MakePalettePicture(width, height, 8, palette, rows);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    ExpectTrimmedToContent(
        picture, 8, width, height, [&](int x, int y) { return rows[y][x] % 2 != 0; },
        [&](const uint8_t* trimmed, int x, int y, int cropX, int cropY) {
          const PictureHeader header(const_cast<uint8_t*>(trimmed));
          return header.Pixels()[size_t(cropY) * header.Stride() + cropX] == rows[y][x];
        });
  }
}

}  // namespace
}  // namespace lumio
