#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/cpu_features.h"
#include "picture_maker.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

using test::Colour;

// The 14-bit weight of every source pixel for output position x of an axis of n source and N
// output pixels: a triangle reaching the reduction ratio (at least one pixel) to either side of
// the output pixel's centre, in units of 1 / (2N) source pixels, its integer weights rounded
// through their running sums to fractions that sum to 2^14.
std::vector<int64_t> AxisWeights(int n, int N, int x) {
  const int64_t half = 2 * int64_t{std::max(n, N)};
  const int64_t centre = (2 * int64_t{x} + 1) * n;
  std::vector<int64_t> raw(n), weights(n);
  int64_t total = 0;
  for (int i = 0; i < n; ++i) {
    raw[i] = std::max<int64_t>(0, half - std::llabs((2 * int64_t{i} + 1) * N - centre));
    total += raw[i];
  }
  int64_t running = 0, before = 0;
  for (int i = 0; i < n; ++i) {
    running += raw[i];
    const int64_t upTo = (running * 16384 + total / 2) / total;
    weights[i] = upTo - before;
    before = upTo;
  }
  return weights;
}

// Output pixel (x, y), channel c: the column sums rounded to 15 bits, then the row sum rounded
// to a byte.
uint8_t ReferenceSmooth(const uint8_t* picture, int w, int h, int tw, int th, int x, int y, int c) {
  const std::vector<int64_t> down = AxisWeights(h, th, y), across = AxisWeights(w, tw, x);
  const size_t stride = (3 * size_t(w) + 3) & ~size_t{3};
  int64_t sum = 1 << 20;
  for (int i = 0; i < w; ++i) {
    if (!across[i]) continue;
    int64_t column = 1 << 6;
    for (int r = 0; r < h; ++r) column += down[r] * picture[54 + r * stride + 3 * i + c];
    sum += across[i] * (column >> 7);
  }
  return uint8_t(sum >> 21);
}

// Reductions by many ratios, targets of one pixel, axes that are not reduced (a one-pixel
// triangle), a tall span of source rows, rows that end inside a vector; every route.
TEST(ResampleSmooth, EveryRouteMatchesTheDefinition) {
  const int sizes[][4] = {{97, 61, 35, 22}, {560, 40, 200, 14}, {64, 64, 63, 63}, {9, 7, 1, 1},
                          {9, 7, 9, 2},     {40, 3, 13, 3},     {5, 300, 3, 2},   {33, 17, 50, 9},
                          {1, 1, 1, 1},     {200, 2, 7, 1},     {3, 5, 2, 5}};
  uint32_t noise = 21;
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1], tw = s[2], th = s[3];
    std::vector<uint8_t> picture = test::MakePicture24(w, h, [&](int, int) {
      return Colour{test::NoiseByte(noise), test::NoiseByte(noise), test::NoiseByte(noise)};
    });
    const std::vector<uint8_t> before = picture;
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      SCOPED_TRACE(testing::Message() << w << "x" << h << " to " << tw << "x" << th << " at "
                                      << CpuLevelName(ActiveCpuLevel()));
      BufferSlots slots;
      uint8_t* out = ResampleSmooth(slots, picture.data(), w, h, tw, th);
      ASSERT_NE(out, nullptr);
      const PictureHeader header(out);
      ASSERT_EQ(header.Width(), tw);
      ASSERT_EQ(header.Height(), th);
      ASSERT_EQ(header.TotalSize(), 54 + header.Stride() * uint32_t(th));
      for (int y = 0; y < th; ++y) {
        const uint8_t* row = header.Pixels() + size_t(y) * header.Stride();
        for (int x = 0; x < tw; ++x)
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(row[3 * x + c], ReferenceSmooth(picture.data(), w, h, tw, th, x, y, c))
                << x << "," << y << " channel " << c;
        for (uint32_t k = 3 * uint32_t(tw); k < header.Stride(); ++k) ASSERT_EQ(row[k], 0);
      }
      ASSERT_EQ(picture, before);
    }
  }
}

// The same filter as ImageMagick's triangle reduction: within one level of its 16-bit result
// everywhere, on one-pixel lines (where a two-tap reduction shows moire) and on noise.
TEST(ResampleSmooth, MatchesImageMagicksTriangleReduction) {
  const struct {
    const char* source;
    const char* reduced;
  } cases[] = {{"lines.bmp", "lines-200x14.bmp"},
               {"noise.bmp", "noise-35x22.bmp"},
               {"noise.bmp", "noise-97x17.bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reduced);
    std::vector<uint8_t> source = test::FixtureBytes(std::string("smooth/") + c.source);
    std::vector<uint8_t> expected = test::FixtureBytes(std::string("smooth/") + c.reduced);
    ASSERT_GT(source.size(), 54u);
    ASSERT_GT(expected.size(), 54u);
    const PictureHeader in(source.data()), reference(expected.data());
    BufferSlots slots;
    uint8_t* out = ResampleSmooth(slots, source.data(), in.Width(), in.Height(), reference.Width(),
                                  reference.Height());
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(PictureHeader(out).TotalSize(), expected.size());
    int worst = 0;
    for (size_t k = 54; k < expected.size(); ++k)
      worst = std::max(worst, std::abs(out[k] - expected[k]));
    EXPECT_LE(worst, 1);
  }
}

// A flat picture stays flat at every ratio: the weights of each output pixel sum to one.
TEST(ResampleSmooth, FlatPicturesStayFlat) {
  for (const int value : {0, 1, 128, 254, 255}) {
    std::vector<uint8_t> picture = test::MakePicture24(301, 77, [&](int, int) {
      return Colour{uint8_t(value), uint8_t(255 - value), uint8_t(value)};
    });
    BufferSlots slots;
    uint8_t* out = ResampleSmooth(slots, picture.data(), 301, 77, 43, 11);
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 43; ++x)
        ASSERT_EQ(test::PixelAt(out, x, y),
                  (Colour{uint8_t(value), uint8_t(255 - value), uint8_t(value)}));
  }
}

TEST(ResampleSmooth, EmptyTargetsAndSlotFailures) {
  std::vector<uint8_t> picture = test::MakePicture24(64, 64, [](int x, int y) {
    return Colour{uint8_t(x), uint8_t(y), 0};
  });
  BufferSlots slots;
  for (const auto& [tw, th] : {std::pair{0, 5}, {5, 0}, {-3, 2}}) {
    uint8_t* out = ResampleSmooth(slots, picture.data(), 64, 64, tw, th);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(PictureHeader(out).TotalSize(), 54u);
  }
  BufferSlots tight;
  tight.LimitRequests(54 + 24 * 8);  // the picture fits, its scratch does not
  EXPECT_EQ(ResampleSmooth(tight, picture.data(), 64, 64, 8, 8), nullptr);
}

}  // namespace
}  // namespace lumio
