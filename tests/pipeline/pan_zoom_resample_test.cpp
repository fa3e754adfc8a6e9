#include "pipeline/pan_zoom_resample.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/cpu_features.h"
#include "picture_maker.h"

namespace lumio::test {
namespace {

constexpr uint8_t kGuard = 0xC5;

// A picture as rows of 3-byte pixels with padding bytes behind each row, read top-down or
// bottom-up.
struct Rows {
  int width, height;
  ptrdiff_t stride;
  std::vector<uint8_t> bytes;
  Rows(int w, int h, int padding = 7)
      : width(w), height(h), stride(3 * ptrdiff_t{w} + padding), bytes(stride * h, kGuard) {}
  uint8_t* At(int x, int y) { return bytes.data() + y * stride + 3 * x; }
  PixelRows Source(bool bottomUp = false) const {
    if (bottomUp) return {bytes.data() + (height - 1) * stride, -stride, width, height};
    return {bytes.data(), stride, width, height};
  }
  TargetRows Target() { return {bytes.data(), stride, width, height}; }
};

Rows Noise(int w, int h, uint32_t seed, int padding = 7) {
  Rows rows(w, h, padding);
  for (int y = 0; y < h; ++y) {
    for (int k = 0; k < 3 * w; ++k) rows.At(0, y)[k] = NoiseByte(seed);
  }
  return rows;
}

Rows Resample(const PixelRows& source, const SourceView& view, int tw, int th) {
  Rows target(tw, th);
  std::vector<uint8_t> scratch(ViewResampleScratchBytes(tw) + 4);
  ResampleView(source, view, target.Target(), scratch.data());
  return target;
}

SourceView Whole(int w, int h) { return {0, 0, w * kViewUnit, h * kViewUnit}; }

// The whole picture at its own size comes back unchanged; a view shifted by whole pixels gives
// the shifted picture; the padding of the target's rows is never written.
TEST(ResampleView, WholePixelViewsCopyExactly) {
  const Rows source = Noise(37, 23, 1);
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    Rows same = Resample(source.Source(), Whole(37, 23), 37, 23);
    Rows shifted = Resample(source.Source(),
                            {5 * kViewUnit, 2 * kViewUnit, 30 * kViewUnit, 20 * kViewUnit}, 30, 20);
    for (int y = 0; y < 23; ++y) {
      for (int k = 0; k < same.stride; ++k) {
        const uint8_t expected = k < 3 * 37 ? source.bytes[y * source.stride + k] : kGuard;
        ASSERT_EQ(same.At(0, y)[k], expected) << level << " row " << y << " byte " << k;
      }
    }
    for (int y = 0; y < 20; ++y) {
      for (int k = 0; k < 3 * 30; ++k) {
        ASSERT_EQ(shifted.At(0, y)[k], source.bytes[(y + 2) * source.stride + 15 + k]);
      }
    }
  }
}

// Half a pixel across: each output is the rounded mean of two neighbours; a quarter pixel down
// weighs the rows 3 : 1.
TEST(ResampleView, SubPixelOriginsWeighNeighbours) {
  Rows source(8, 2);
  for (int x = 0; x < 8; ++x) {
    for (int c = 0; c < 3; ++c) {
      source.At(x, 0)[c] = static_cast<uint8_t>(x * 31 + c);
      source.At(x, 1)[c] = static_cast<uint8_t>(200 - x * 11);
    }
  }
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    Rows across = Resample(source.Source(), {kViewUnit / 2, 0, 7 * kViewUnit, kViewUnit}, 7, 1);
    Rows down = Resample(source.Source(), {0, kViewUnit / 4, 8 * kViewUnit, kViewUnit}, 8, 1);
    for (int x = 0; x < 7; ++x) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(across.At(x, 0)[c], (source.At(x, 0)[c] + source.At(x + 1, 0)[c] + 1) / 2);
      }
    }
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(down.At(x, 0)[0], (3 * source.At(x, 0)[0] + source.At(x, 1)[0] + 2) / 4) << x;
    }
  }
}

struct ViewCase {
  int sourceWidth, sourceHeight;
  SourceView view;
  int targetWidth, targetHeight;
};

// Odd sizes, sub-pixel views that enlarge, reduce and reach the edges, one-pixel pictures and
// targets: every CPU level gives the plain route's bytes, top-down and bottom-up alike. The
// rows have no padding, so a read past a row's last pixel leaves the block (the sanitizer
// build's check).
TEST(ResampleView, EveryLevelMatchesThePlainRoute) {
  const ViewCase cases[] = {
      {2001, 1125, {3277, 91234, 1900 * kViewUnit + 12345, 1069 * kViewUnit + 777}, 1920, 1080},
      {641, 479, {65535, 1, 600 * kViewUnit, 450 * kViewUnit}, 1366, 1023},
      {1, 1, {0, 0, kViewUnit - 7, kViewUnit - 7}, 33, 17},
      {1, 40, {100, 3 * kViewUnit, kViewUnit / 2, 30 * kViewUnit}, 19, 41},
      {40, 1, Whole(40, 1), 97, 3},
      {300, 200, Whole(300, 200), 1, 1},
      {97, 61, {-kViewUnit, -kViewUnit, 99 * kViewUnit, 63 * kViewUnit}, 101, 59},
      {4000, 3000, {1000, 2000, 3800 * kViewUnit, 2800 * kViewUnit}, 639, 479},
  };
  for (const ViewCase& c : cases) {
    const Rows source = Noise(c.sourceWidth, c.sourceHeight, 7, 0);
    for (bool bottomUp : {false, true}) {
      Rows plain(1, 1);
      {
        const ScopedCpuLevel cap(CpuLevel::Sse2);
        plain = Resample(source.Source(bottomUp), c.view, c.targetWidth, c.targetHeight);
      }
      for (int level = 1; level <= static_cast<int>(kTopCpuLevel); ++level) {
        const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
        const Rows vector =
            Resample(source.Source(bottomUp), c.view, c.targetWidth, c.targetHeight);
        ASSERT_EQ(vector.bytes, plain.bytes)
            << c.sourceWidth << "x" << c.sourceHeight << " to " << c.targetWidth << "x"
            << c.targetHeight << " level " << level << (bottomUp ? " bottom-up" : "");
      }
    }
  }
}

TEST(ResampleView, OneColourStaysExactAndEmptySizesWriteNothing) {
  Rows source(13, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 13; ++x) {
      source.At(x, y)[0] = 17;
      source.At(x, y)[1] = 255;
      source.At(x, y)[2] = 0;
    }
  }
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    Rows out = Resample(source.Source(), {33333, 44444, 11 * kViewUnit + 5, 7 * kViewUnit}, 50, 31);
    for (int y = 0; y < 31; ++y) {
      for (int x = 0; x < 50; ++x) {
        ASSERT_EQ(out.At(x, y)[0], 17);
        ASSERT_EQ(out.At(x, y)[1], 255);
        ASSERT_EQ(out.At(x, y)[2], 0);
      }
    }
  }
  for (const SourceView& view : {SourceView{0, 0, 0, kViewUnit}, SourceView{0, 0, kViewUnit, -1},
                                 SourceView{0, 0, kViewLimit + 1, kViewUnit}}) {
    const Rows out = Resample(source.Source(), view, 5, 5);
    for (uint8_t b : out.bytes) ASSERT_EQ(b, kGuard);
  }
}

}  // namespace
}  // namespace lumio::test
