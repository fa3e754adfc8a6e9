/*
 * Checks the blending routines against Mix, a one-byte scalar statement of the rule. Flat arrays
 * come first, then frames with padded rows, partial areas and negative strides, then output packed
 * to 16 bits, and last the area that covers two others. Inputs are seeded noise, so a failure
 * repeats, and output frames start out filled with a sentinel that shows stray writes. Where a
 * test loops over CPU levels, the cap is set before the blend is called.
 */
#include "present/blend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/cpu_features.h"

namespace lumio::test {
namespace {

constexpr uint8_t kUntouched = 0xAB;
// Both ends, where the result must equal one input exactly, their neighbours, and the values
// around the midpoint 128.
constexpr int kWeights[] = {0, 1, 2, 64, 127, 128, 129, 200, 255, 256};

// The weights add up to 256, and the 128 rounds to nearest with halves going up. Old 200, next 10
// at weight 64 gives 38400 + 640 + 128 = 39168, and shifted by 8 that is 153. At 0 and 256 the
// added 128 is shifted out, which leaves the input unchanged.
uint8_t Mix(uint8_t old, uint8_t next, int w) {
  return static_cast<uint8_t>((old * (256 - w) + next * w + 128) >> 8);
}

// Pseudo-random bytes, different per seed.
std::vector<uint8_t> Noise(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    b = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

// Every pair of byte values at every weight, at every CPU level, with a length that leaves a
// tail for the plain loop after each vector width.
TEST(BlendBytes, EveryPairMatchesTheRuleAtEveryLevel) {
  std::vector<uint8_t> old, next;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      old.push_back(static_cast<uint8_t>(a));
      next.push_back(static_cast<uint8_t>(b));
    }
  }
  // 65536 pairs divide evenly by 16, 32 and 64, so without these 63 bytes no tail would remain.
  // With them the remainders are 15, 31 and 63.
  old.resize(old.size() + 63, 7);
  next.resize(next.size() + 63, 250);
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    for (int w : kWeights) {
      std::vector<uint8_t> out(old.size());
      BlendBytes(old.data(), next.data(), out.data(), out.size(), w);
      for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], Mix(old[i], next[i], w))
            << "level " << level << " weight " << w << " byte " << i;
      }
    }
  }
}

TEST(BlendBytes, EndsAreExactAndWeightsOutsideAreClamped) {
  const std::vector<uint8_t> old = Noise(300, 1), next = Noise(300, 2);
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    std::vector<uint8_t> out(300);
    // A weight below 0 has to act as 0 and one above 256 as 256, so each pair shares one expected
    // result.
    for (int w : {0, -40}) {
      BlendBytes(old.data(), next.data(), out.data(), out.size(), w);
      EXPECT_EQ(out, old) << level << " " << w;
    }
    for (int w : {256, 1000}) {
      BlendBytes(old.data(), next.data(), out.data(), out.size(), w);
      EXPECT_EQ(out, next) << level << " " << w;
    }
  }
}

// A frame of width x height pixels with a border of kUntouched pixels around the area that is
// addressed.
struct Frame {
  int width, height, bytesPerPixel;
  // Declared before bytes because members are initialised in this order and the size of bytes is
  // computed from it. The 5 extra bytes are padding: 37 pixels of 3 bytes give a stride of 116.
  ptrdiff_t stride;
  std::vector<uint8_t> bytes;
  // Seed 0 does not mean noise: it fills the frame, padding included, with kUntouched, as the
  // output frames need.
  Frame(int w, int h, int bpp, uint32_t seed)
      : width(w),
        height(h),
        bytesPerPixel(bpp),
        stride(ptrdiff_t{w} * bpp + 5),
        bytes(seed ? Noise(stride * h, seed) : std::vector<uint8_t>(stride * h, kUntouched)) {}
  // Here y counts rows in memory order, also when the frame is handed out bottom-up.
  const uint8_t* At(int x, int y) const { return bytes.data() + y * stride + x * bytesPerPixel; }
  FrameRows Rows() const { return {bytes.data(), stride}; }
  OutputRows Out() { return {bytes.data(), stride}; }
  // Top-down view of the same memory read bottom-up: row 0 is the last in memory.
  FrameRows RowsBottomUp() const { return {bytes.data() + (height - 1) * stride, -stride}; }
};

struct AreaCase {
  int bytesPerPixel;
  BlendArea area;
};

TEST(BlendFrames, WritesTheRuleInsideTheAreaAndNothingOutside) {
  // The last case has width 0, so no pixel counts as inside and the whole output must keep the
  // sentinel.
  const AreaCase cases[] = {
      {3, {0, 0, 37, 23}}, {3, {5, 3, 1, 1}},  {3, {11, 7, 26, 9}},
      {4, {0, 0, 37, 23}}, {4, {2, 9, 33, 4}}, {3, {4, 4, 0, 5}},
  };
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    for (const AreaCase& c : cases) {
      const Frame old(37, 23, c.bytesPerPixel, 3), next(37, 23, c.bytesPerPixel, 4);
      Frame out(37, 23, c.bytesPerPixel, 0);
      BlendFrames(old.Rows(), next.Rows(), out.Out(), c.bytesPerPixel, c.area, 77);
      for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
          const bool inside = x >= c.area.x && x < c.area.x + c.area.width && y >= c.area.y &&
                              y < c.area.y + c.area.height;
          for (int k = 0; k < c.bytesPerPixel; ++k) {
            const uint8_t expected =
                inside ? Mix(old.At(x, y)[k], next.At(x, y)[k], 77) : kUntouched;
            ASSERT_EQ(out.At(x, y)[k], expected) << level << " " << x << "," << y;
          }
        }
      }
      // The row padding is never written.
      for (int y = 0; y < 23; ++y) {
        for (int k = 37 * c.bytesPerPixel; k < out.stride; ++k) {
          ASSERT_EQ(out.bytes[y * out.stride + k], kUntouched);
        }
      }
    }
  }
}

TEST(BlendFrames, BottomUpRowsAndOutputIntoTheNextFrame) {
  const Frame old(40, 10, 3, 5);
  Frame next(40, 10, 3, 6);
  // The blend reads the second frame from this copy while its output goes into the memory of next.
  // The copy also supplies the expected bytes outside the area.
  const Frame before = next;
  // The next frame is blended in place, both frames walked from their last row in memory.
  OutputRows out{next.bytes.data() + 9 * next.stride, -next.stride};
  BlendFrames(old.RowsBottomUp(), before.RowsBottomUp(), out, 3, {3, 2, 30, 5}, 100);
  for (int memoryRow = 0; memoryRow < 10; ++memoryRow) {
    // The area is given in top-down rows, and y 0 is the last row in memory. Area rows 2 to 6
    // therefore land in memory rows 7 down to 3.
    const int y = 9 - memoryRow;
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 3 && x < 33 && y >= 2 && y < 7;
      for (int k = 0; k < 3; ++k) {
        const uint8_t b = before.At(x, memoryRow)[k];
        ASSERT_EQ(next.At(x, memoryRow)[k], inside ? Mix(old.At(x, memoryRow)[k], b, 100) : b);
      }
    }
  }
}

struct Format16Case {
  const char* name;
  PixelMasks masks;
};

TEST(BlendFramesTo16, MixesInEightBitsThenPacksEveryFormat) {
  // Masks are in the order red, green, blue. The expected pixels use the same analysed format as
  // the blend, so this test checks the mixing and packing, not AnalyseFormat16 itself.
  const Format16Case formats[] = {{"565", {0xF800, 0x07E0, 0x001F}},
                                  {"555", {0x7C00, 0x03E0, 0x001F}},
                                  {"bgr565", {0x001F, 0x07E0, 0xF800}},
                                  {"444", {0x0F00, 0x00F0, 0x000F}},
                                  {"no red", {0, 0x07E0, 0x001F}}};
  // Wider than the run the mixed pixels are buffered in, so a run boundary is crossed.
  constexpr int kWidth = 1100, kHeight = 3;
  // Leaves the first row, one column on the left and two on the right outside the area, so writes
  // just past its sides show up.
  const BlendArea area{1, 1, 1097, 2};
  const Frame old(kWidth, kHeight, 3, 8), next(kWidth, kHeight, 3, 9);
  for (const Format16Case& f : formats) {
    const Format16 format = AnalyseFormat16(f.masks);
    for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
      const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
      Frame out(kWidth, kHeight, 2, 0);
      BlendFramesTo16(old.Rows(), next.Rows(), out.Out(), format, area, 150);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          uint16_t pixel;
          // The stride is 2 x 1100 + 5 = 2205 bytes, which is odd, so pixels can lie at odd
          // offsets. Copying avoids a misaligned 16-bit read.
          std::memcpy(&pixel, out.At(x, y), 2);
          const bool inside = x >= 1 && x < 1098 && y >= 1;
          uint16_t expected = kUntouched * 0x101;
          if (inside) {
            const uint8_t* a = old.At(x, y);
            const uint8_t* b = next.At(x, y);
            // Frame bytes run blue, green, red, hence index 2 for red. Mixing happens at 8 bits
            // and the low bits are dropped afterwards: in 565 a mixed red of 200 becomes 25 in the
            // top five bits.
            expected = static_cast<uint16_t>(
                (Mix(a[2], b[2], 150) >> format.red.shift) << format.red.position |
                (Mix(a[1], b[1], 150) >> format.green.shift) << format.green.position |
                (Mix(a[0], b[0], 150) >> format.blue.shift) << format.blue.position);
          }
          ASSERT_EQ(pixel, expected) << f.name << " level " << level << " " << x << "," << y;
        }
      }
    }
  }
}

TEST(CoveringArea, HoldsBothAndSkipsAnEmptyOne) {
  const BlendArea a{10, 20, 100, 50}, b{50, 0, 200, 30}, empty{500, 500, 0, 9};
  // Right edges are 110 and 250, bottom edges 70 and 30. From the smallest corner (10, 0) to (250,
  // 70) the area is 240 x 70.
  const BlendArea both = CoveringArea(a, b);
  EXPECT_EQ(both.x, 10);
  EXPECT_EQ(both.y, 0);
  EXPECT_EQ(both.width, 240);
  EXPECT_EQ(both.height, 70);
  // An area with width 0 is empty even though its height is 9. If its corner at 500 counted, the
  // width would be 490 instead of 100. Both argument orders are tried.
  const BlendArea one = CoveringArea(empty, a);
  EXPECT_EQ(one.x, 10);
  EXPECT_EQ(one.width, 100);
  EXPECT_EQ(CoveringArea(b, empty).width, 200);
}

}  // namespace
}  // namespace lumio::test
