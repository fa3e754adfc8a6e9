#include "pipeline/scalers.h"

#include <gtest/gtest.h>

#include "base/cpu_features.h"
#include "pipeline/scaled_picture.h"

#include "picture_maker.h"

namespace lumio {
namespace {

using test::Colour;
using test::PixelAt;

constexpr ZoomRatio kAllRatios[] = {{5, 1}, {9, 2}, {4, 1},  {7, 2}, {3, 1}, {11, 4},
                                     {5, 2}, {9, 4}, {2, 1},  {7, 4}, {3, 2}, {5, 4}};

// One axis of the enlargement, straight from its definition: position j of N takes the last
// value at j = N - 1, otherwise ((p - r) V[i] + r V[i + 1]) div p with t = j q, i = t div p,
// r = t mod p.
uint8_t AxisValue(const std::vector<uint8_t>& v, int j, int size, ZoomRatio ratio) {
  if (j == size - 1) return v.back();
  const int t = j * ratio.denominator;
  const int i = t / ratio.numerator;
  const int r = t % ratio.numerator;
  if (r == 0) return v[i];
  return uint8_t(((ratio.numerator - r) * v[i] + r * v[i + 1]) / ratio.numerator);
}

// The enlargement of one colour byte plane: every source row across, then every column down.
std::vector<std::vector<uint8_t>> ReferenceEnlarge(const std::vector<std::vector<uint8_t>>& rows,
                                                   ZoomRatio ratio, int ow, int oh) {
  std::vector<std::vector<uint8_t>> across;
  for (const auto& row : rows) {
    std::vector<uint8_t> out(ow);
    for (int j = 0; j < ow; ++j) out[j] = AxisValue(row, j, ow, ratio);
    across.push_back(out);
  }
  std::vector<std::vector<uint8_t>> result(oh, std::vector<uint8_t>(ow));
  for (int x = 0; x < ow; ++x) {
    std::vector<uint8_t> column;
    for (const auto& row : across) column.push_back(row[x]);
    for (int j = 0; j < oh; ++j) result[j][x] = AxisValue(column, j, oh, ratio);
  }
  return result;
}

uint8_t* Enlarge(BufferSlots& slots, std::vector<uint8_t>& picture, ZoomRatio ratio) {
  const PictureHeader header(picture.data());
  const int w = header.Width(), h = header.Height();
  return EnlargeByRatio(slots, picture.data(), w, h, ratio,
                        int(EnlargedSize(w, ratio)), int(EnlargedSize(h, ratio)));
}

// A one-row picture whose blue values are given (green and red 0).
std::vector<uint8_t> BlueRow(const std::vector<uint8_t>& blue) {
  return test::MakePicture24(int(blue.size()), 1,
                             [&](int x, int) { return Colour{blue[x], 0, 0}; });
}

std::vector<uint8_t> BlueOf(uint8_t* picture) {
  std::vector<uint8_t> out;
  for (int x = 0; x < PictureHeader(picture).Width(); ++x)
    out.push_back(PixelAt(picture, x, 0).blue);
  return out;
}

TEST(EnlargeByRatio, TwoPassesTruncateSeparately) {
  // Blue 0, 1 in the lower row and 0, 3 in the upper: the centre is (0 + 1) div 2 = 0, where
  // one two-dimensional weighting would give 1.
  std::vector<uint8_t> picture = test::MakePicture24(2, 2, [](int x, int y) {
    return Colour{uint8_t(x * (y ? 3 : 1)), 0, 0};
  });
  BufferSlots slots;
  uint8_t* out = Enlarge(slots, picture, {2, 1});
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(PictureHeader(out).Width(), 3);
  EXPECT_EQ(PictureHeader(out).Height(), 3);
  EXPECT_EQ(PixelAt(out, 1, 1).blue, 0);
  EXPECT_EQ(PixelAt(out, 1, 0).blue, 0);
  EXPECT_EQ(PixelAt(out, 1, 2).blue, 1);
  EXPECT_EQ(PixelAt(out, 2, 1).blue, 2);
}

TEST(EnlargeByRatio, WorkedRows) {
  struct Case {
    ZoomRatio ratio;
    std::vector<uint8_t> source;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      // The middle source pixel lands on 4 and is replaced by (1 * 0 + 8 * 90) div 9 = 80.
      {{9, 2}, {0, 90, 180}, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180}},
      {{9, 2}, {0, 90}, {0, 20, 40, 60, 90}},
      // Source pixels 1, 2, 3 land weighted on 2, 5, 8; pixel 4 unweighted on 11.
      {{11, 4}, {0, 110, 0, 110, 0}, {0, 40, 80, 100, 60, 20, 20, 60, 100, 80, 40, 0}},
      {{5, 4}, {0, 100, 200, 0, 250}, {0, 80, 160, 120, 50, 250}},
      {{3, 1}, {10, 40}, {10, 20, 30, 40}},
      {{4, 1}, {255}, {255}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> picture = BlueRow(c.source);
    BufferSlots slots;
    uint8_t* out = Enlarge(slots, picture, c.ratio);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(BlueOf(out), c.expected) << c.ratio.numerator << "/" << c.ratio.denominator;
  }
}

TEST(EnlargeByRatio, WidthOnePicturesFillTheirNewRowsDownTheColumn) {
  std::vector<uint8_t> picture =
      test::MakePicture24(1, 2, [](int, int y) { return Colour{uint8_t(y * 30), 9, 200}; });
  BufferSlots slots;
  uint8_t* out = Enlarge(slots, picture, {3, 1});
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(PictureHeader(out).Width(), 1);
  ASSERT_EQ(PictureHeader(out).Height(), 4);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(out, 0, y), (Colour{uint8_t(10 * y), 9, 200}));
}

// Every vector route; the wider sizes give rows long enough for whole vectors and their tails,
// and 700 pixels for several repeats of every ratio's block pattern with a part of one after;
// 150 x 40 gives wide rows in many whole groups of output rows.
TEST(EnlargeByRatio, MatchesTheDefinitionForEveryRatioSizeAndVectorRoute) {
  constexpr std::pair<int, int> kSizes[] = {{1, 1},   {1, 6},   {6, 1},   {2, 2},
                                            {5, 3},   {9, 7},   {13, 11}, {23, 17},
                                            {130, 3}, {47, 9},  {700, 3}, {389, 2},
                                            {150, 40}};
  uint32_t noise = 7;
  for (const ZoomRatio ratio : kAllRatios) {
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      for (const auto& [w, h] : kSizes) {
        std::vector<std::vector<uint8_t>> planes[3];
        std::vector<uint8_t> picture = test::MakePicture24(w, h, [&](int, int) {
          return Colour{test::NoiseByte(noise), test::NoiseByte(noise), test::NoiseByte(noise)};
        });
        for (int c = 0; c < 3; ++c) {
          for (int y = 0; y < h; ++y) {
            std::vector<uint8_t> row;
            const size_t start = 54 + size_t(y) * ((3 * w + 3) & ~3);
            for (int x = 0; x < w; ++x) row.push_back(picture[start + 3 * size_t(x) + c]);
            planes[c].push_back(row);
          }
        }
        const std::vector<uint8_t> before = picture;
        BufferSlots slots;
        uint8_t* out = Enlarge(slots, picture, ratio);
        ASSERT_NE(out, nullptr);
        const PictureHeader header(out);
        const int ow = header.Width(), oh = header.Height();
        SCOPED_TRACE(testing::Message() << ratio.numerator << "/" << ratio.denominator << " " << w
                                        << "x" << h << " at " << CpuLevelName(ActiveCpuLevel()));
        EXPECT_EQ(header.TotalSize(), 54 + header.Stride() * uint32_t(oh));
        EXPECT_EQ(picture, before);
        for (int c = 0; c < 3; ++c) {
          const auto expected = ReferenceEnlarge(planes[c], ratio, ow, oh);
          for (int y = 0; y < oh; ++y) {
            const uint8_t* row = header.Pixels() + size_t(y) * header.Stride();
            for (int x = 0; x < ow; ++x) ASSERT_EQ(row[3 * x + c], expected[y][x]) << x << "," << y;
            for (uint32_t k = 3 * uint32_t(ow); k < header.Stride(); ++k) ASSERT_EQ(row[k], 0);
          }
        }
      }
    }
  }
}

// Outputs from 8 MiB on are written partly past the cache: every route still gives the bytes
// of the plain one (which the test above holds to the definition).
TEST(EnlargeByRatio, LargeOutputsGiveTheSameBytesOnEveryRoute) {
  uint32_t noise = 5;
  std::vector<uint8_t> picture = test::MakePicture24(2000, 900, [&](int, int) {
    return Colour{test::NoiseByte(noise), test::NoiseByte(noise), test::NoiseByte(noise)};
  });
  for (const ZoomRatio ratio : {ZoomRatio{5, 4}, ZoomRatio{3, 2}, ZoomRatio{2, 1}}) {
    std::vector<uint8_t> plain;
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      SCOPED_TRACE(testing::Message() << ratio.numerator << "/" << ratio.denominator << " at "
                                      << CpuLevelName(ActiveCpuLevel()));
      BufferSlots slots;
      uint8_t* out = Enlarge(slots, picture, ratio);
      ASSERT_NE(out, nullptr);
      const std::vector<uint8_t> bytes(out, out + PictureHeader(out).TotalSize());
      ASSERT_GE(bytes.size(), size_t{8} << 20);
      if (level == 0) {
        plain = bytes;
      } else {
        ASSERT_TRUE(bytes == plain);
      }
    }
  }
}

TEST(EnlargeByRatio, RefusesOtherRatiosAndMismatchedSizes) {
  std::vector<uint8_t> picture = BlueRow({1, 2, 3});
  BufferSlots slots;
  EXPECT_EQ(EnlargeByRatio(slots, picture.data(), 3, 1, {6, 1}, 13, 1), nullptr);
  EXPECT_EQ(EnlargeByRatio(slots, picture.data(), 3, 1, {2, 1}, 6, 1), nullptr);
}

// The bilinear value straight from its definition, in 64 bits.
uint8_t ReferenceBilinear(const uint8_t* picture, int w, int h, int tw, int th, int x, int y,
                          int c) {
  const int64_t nx = tw > 1 ? tw - 1 : 1, ny = th > 1 ? th - 1 : 1;
  const int64_t X = int64_t(w - 1) * (tw > 1 ? x : 0), Y = int64_t(h - 1) * (th > 1 ? y : 0);
  const int64_t xi = X / nx, xr = X % nx, yi = Y / ny, yr = Y % ny;
  auto p = [&](int64_t px, int64_t py) {
    return int64_t(picture[54 + py * ((3 * w + 3) & ~3) + 3 * px + c]);
  };
  int64_t sum = (ny - yr) * (nx - xr) * p(xi, yi);
  if (xr) sum += (ny - yr) * xr * p(xi + 1, yi);
  if (yr) sum += yr * (nx - xr) * p(xi, yi + 1);
  if (xr && yr) sum += yr * xr * p(xi + 1, yi + 1);
  return uint8_t(sum / (nx * ny));
}

TEST(ResampleBilinear, MatchesTheDefinitionEnlargingAndReducing) {
  uint32_t noise = 3;
  const int sizes[][4] = {{4, 4, 7, 7},   {7, 7, 4, 4},   {5, 3, 12, 9}, {12, 9, 5, 3},
                          {9, 6, 1, 4},   {9, 6, 4, 1},   {9, 6, 1, 1},  {1, 1, 5, 5},
                          {1, 7, 3, 11},  {31, 2, 10, 2}, {3, 3, 3, 3}};
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1], tw = s[2], th = s[3];
    std::vector<uint8_t> picture = test::MakePicture24(w, h, [&](int, int) {
      return Colour{test::NoiseByte(noise), test::NoiseByte(noise), test::NoiseByte(noise)};
    });
    const std::vector<uint8_t> before = picture;
    BufferSlots slots;
    uint8_t* out = ResampleBilinear(slots, picture.data(), w, h, tw, th);
    ASSERT_NE(out, nullptr);
    SCOPED_TRACE(testing::Message() << w << "x" << h << " to " << tw << "x" << th);
    const PictureHeader header(out);
    EXPECT_EQ(header.Width(), tw);
    EXPECT_EQ(header.Height(), th);
    EXPECT_EQ(header.TotalSize(), 54 + header.Stride() * uint32_t(th));
    EXPECT_EQ(picture, before);
    for (int y = 0; y < th; ++y) {
      const uint8_t* row = header.Pixels() + size_t(y) * header.Stride();
      for (int x = 0; x < tw; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(row[3 * x + c], ReferenceBilinear(picture.data(), w, h, tw, th, x, y, c))
              << x << "," << y;
      for (uint32_t k = 3 * uint32_t(tw); k < header.Stride(); ++k) ASSERT_EQ(row[k], 0);
    }
  }
}

// Every vector route against the definition, on sizes whose rows end inside a vector (so the
// tails run), with both divisions: the reciprocal one and the 64-bit one of targets whose
// nx * ny reaches 2^31 / 255. The horizontal kernels take eight columns at a time from 8-byte
// windows at each column's left pixel: reductions whose columns lie far apart, a source row
// shorter than a window, and the widest span their 16-bit weights hold (32767) beside one
// beyond it; columns 2 or 3 pixels apart (139 to 51), whose pairs still share one 16-byte load.
// Blocks of 16 columns whose pixels fit 64 bytes are gathered from those bytes, up to the row's
// end (the enlargements); 136 to 101 puts 66 bytes under the first block, one pixel too many.
// Pictures of 8 MiB and more are written past the cache from aligned addresses (1700 x 1700:
// rows start at every alignment).
TEST(ResampleBilinear, EveryVectorRouteMatchesTheDefinition) {
  struct Size {
    int w, h, tw, th;
    int rowStep;  // output rows checked: every rowStep-th and the last
  };
  const Size sizes[] = {{37, 23, 101, 61, 1},   {200, 150, 64, 47, 1}, {13, 9, 11, 70000, 997},
                        {5, 3, 4300, 2000, 97}, {641, 3, 9, 2, 1},     {1000, 4, 37, 3, 1},
                        {2, 5, 30, 4, 1},       {3, 2, 21, 3, 1},      {7, 2, 32768, 2, 1},
                        {7, 2, 32769, 2, 1},    {50, 7, 97, 5, 1},     {5, 3, 1700, 1700, 97},
                        {139, 3, 51, 2, 1},     {136, 3, 101, 2, 1}};
  uint32_t noise = 11;
  for (const Size& s : sizes) {
    std::vector<uint8_t> picture = test::MakePicture24(s.w, s.h, [&](int, int) {
      return Colour{test::NoiseByte(noise), test::NoiseByte(noise), test::NoiseByte(noise)};
    });
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " to " << s.tw << "x" << s.th
                                      << " at " << CpuLevelName(ActiveCpuLevel()));
      BufferSlots slots;
      uint8_t* out = ResampleBilinear(slots, picture.data(), s.w, s.h, s.tw, s.th);
      ASSERT_NE(out, nullptr);
      const PictureHeader header(out);
      std::vector<int> rows;
      for (int y = 0; y < s.th - 1; y += s.rowStep) rows.push_back(y);
      rows.push_back(s.th - 1);
      for (const int y : rows) {
        const uint8_t* row = header.Pixels() + size_t(y) * header.Stride();
        for (int x = 0; x < s.tw; ++x)
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(row[3 * x + c],
                      ReferenceBilinear(picture.data(), s.w, s.h, s.tw, s.th, x, y, c))
                << x << "," << y;
      }
    }
  }
}

// The reciprocal division holds for whole sums below 2^31 only. A 3840 x 3840 target has
// nx * ny = 3839^2, whose sums of bright pixels (169 * nx * ny) pass 2^31 while 255 * nx * ny
// stays below 2^32: a route chosen by the wrong bound divides them one too high where the
// quotient's remainder is largest. A flat picture of 169 with one pixel of 168 has that at the
// single output pixel (1, 3838), whose sum is 169 nx ny - 1: every pixel is checked.
TEST(ResampleBilinear, TargetsOfAbout15MegapixelsDivideExactly) {
  std::vector<uint8_t> picture = test::MakePicture24(2, 2, [](int x, int y) {
    const uint8_t v = x == 1 && y == 0 ? 168 : 169;
    return Colour{v, v, v};
  });
  constexpr int kSide = 3840;
  for (const CpuLevel level : {CpuLevel::Sse2, kTopCpuLevel}) {
    const ScopedCpuLevel cap(level);
    SCOPED_TRACE(CpuLevelName(ActiveCpuLevel()));
    BufferSlots slots;
    uint8_t* out = ResampleBilinear(slots, picture.data(), 2, 2, kSide, kSide);
    ASSERT_NE(out, nullptr);
    const PictureHeader header(out);
    for (int y = 0; y < kSide; ++y) {
      const uint8_t* row = header.Pixels() + size_t(y) * header.Stride();
      for (int x = 0; x < kSide; ++x)
        ASSERT_EQ(row[3 * x], ReferenceBilinear(picture.data(), 2, 2, kSide, kSide, x, y, 0))
            << x << "," << y;
    }
  }
}

// The resampler's scratch comes from the scaled-picture slot: a slot that cannot grant it
// gives a null result, never an exception or an allocation elsewhere.
TEST(ResampleBilinear, ScratchThatTheSlotCannotGrantGivesNull) {
  std::vector<uint8_t> picture = test::MakePicture24(64, 64, [](int x, int y) {
    return Colour{uint8_t(x), uint8_t(y), 0};
  });
  const uint64_t pictureBytes = 54 + uint64_t{WorkingStride(1000)} * 10;
  BufferSlots tight, enough;
  tight.LimitRequests(pictureBytes);
  EXPECT_EQ(ResampleBilinear(tight, picture.data(), 64, 64, 1000, 10), nullptr);
  enough.LimitRequests(pictureBytes + 128 * 1024);
  EXPECT_NE(ResampleBilinear(enough, picture.data(), 64, 64, 1000, 10), nullptr);
}

TEST(ResampleBilinear, CopiesWhereTheMappingIsWhole) {
  std::vector<uint8_t> small = test::MakePicture24(4, 4, [](int x, int y) {
    return Colour{uint8_t(x * 60), uint8_t(y * 60), uint8_t(x * y)};
  });
  BufferSlots slots;
  uint8_t* out = ResampleBilinear(slots, small.data(), 4, 4, 7, 7);
  ASSERT_NE(out, nullptr);
  // Output column 2 maps to X = 6, xi = 1, xr = 0.
  EXPECT_EQ(PixelAt(out, 2, 2), PixelAt(small.data(), 1, 1));
  EXPECT_EQ(PixelAt(out, 6, 6), PixelAt(small.data(), 3, 3));

  std::vector<uint8_t> large = test::MakePicture24(1000, 500, [](int x, int y) {
    return Colour{uint8_t(x), uint8_t(y), uint8_t(x ^ y)};
  });
  out = ResampleBilinear(slots, large.data(), 1000, 500, 640, 320);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(PixelAt(out, 639, 319), PixelAt(large.data(), 999, 499));
  EXPECT_EQ(PixelAt(out, 0, 0), PixelAt(large.data(), 0, 0));
}

TEST(ResampleBilinear, AZeroTargetGivesAPictureWithoutPixels) {
  std::vector<uint8_t> picture = BlueRow({1, 2, 3});
  BufferSlots slots;
  for (const auto& [tw, th] : {std::pair{0, 5}, {5, 0}, {-3, 2}}) {
    uint8_t* out = ResampleBilinear(slots, picture.data(), 3, 1, tw, th);
    ASSERT_NE(out, nullptr);
    const PictureHeader header(out);
    EXPECT_EQ(header.TotalSize(), 54u);
    EXPECT_EQ(header.Width(), tw < 0 ? 0 : tw);
    EXPECT_EQ(header.Height(), th);
    EXPECT_EQ(header.BitsPerPixel(), 24);
  }
}

}  // namespace
}  // namespace lumio
