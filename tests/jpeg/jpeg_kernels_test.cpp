// The vector kernels against the literal arithmetic on made-up blocks, at every vector level the
// processor has: values of every size (wrapping sums, clamping at both ends), every layout, and
// blocks clipped by the picture's edge.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/cpu_features.h"
#include "codecs/jpeg/jpeg_frame.h"
#include "codecs/jpeg/jpeg_output.h"
#include "codecs/jpeg/jpeg_transform.h"

namespace lumio {
namespace {

// Component count and sampling factors of each layout: those with routes of their own, then
// general ones by the route (4:1:1, 4:1:0, chroma 2x1 under 2x2, ffmpeg's 4:4:4 and 4:2:2,
// replications of 4 down and of 2 x 4) and by the plain conversion (a replication of 3,
// chroma components sampled unlike each other, luminance below the largest factors).
struct Case {
  int components;
  uint8_t factors[3];
};

const Case kCases[] = {{1, {0x11}},          {3, {0x11, 0x11, 0x11}}, {3, {0x21, 0x11, 0x11}},
                       {3, {0x22, 0x11, 0x11}}, {3, {0x12, 0x11, 0x11}}, {3, {0x41, 0x11, 0x11}},
                       {3, {0x42, 0x11, 0x11}}, {3, {0x22, 0x21, 0x21}}, {3, {0x12, 0x12, 0x12}},
                       {3, {0x22, 0x12, 0x12}}, {3, {0x14, 0x11, 0x11}}, {3, {0x24, 0x11, 0x11}},
                       {3, {0x32, 0x11, 0x11}}, {3, {0x21, 0x21, 0x11}}, {3, {0x11, 0x12, 0x11}},
                       {3, {0x12, 0x21, 0x22}}};

// Fills a row block the way the factored first pass leaves it for the given shape.
void FillRows(std::mt19937& random, int32_t* rows, RowShape& shape) {
  const int kind = static_cast<int>(random() % 4);
  // Full range: sums wrap; small: realistic sample sizes near the clamping edges.
  const bool full = random() % 2 == 0;
  auto value = [&] {
    return full ? static_cast<int32_t>(random())
                : static_cast<int32_t>(random() % (1u << 26)) - (1 << 25);
  };
  std::memset(rows, 0, 64 * sizeof(int32_t));
  if (kind == 0) {  // only the DC term
    shape = {1, true};
    rows[0] = value();
    for (int x = 1; x < 8; ++x) rows[x] = rows[0];
  } else if (kind == 1) {  // only row 0
    shape = {1, false};
    for (int x = 0; x < 8; ++x) rows[x] = value();
  } else if (kind == 2) {  // rows 0 to 3 only
    shape = {0x0F, false};
    for (int i = 0; i < 32; ++i) rows[i] = value();
  } else {
    shape = {0xFF, false};
    for (int i = 0; i < 64; ++i) rows[i] = value();
  }
}

TEST(JpegKernels, EveryOutputRouteGivesTheLiteralBytes) {
  std::mt19937 random(7);
  auto d = std::make_unique<JpegDecoder>();
  for (const Case& c : kCases) {
    d->frameComponentCount = static_cast<uint8_t>(c.components);
    for (int i = 0; i < 3; ++i) d->samplingFactors[i] = c.factors[i];
    d->frameWidth = d->frameHeight = 1;
    const JpegFrame mcu = DescribeFrame(*d, nullptr);
    // Whole MCUs and MCUs clipped on the right and at the bottom.
    for (const auto& [width, height] : {std::pair{mcu.mcuWidth, mcu.mcuHeight},
                                        std::pair{mcu.mcuWidth - 3, mcu.mcuHeight - 5},
                                        std::pair{mcu.mcuWidth + 9, 1}}) {
      d->frameWidth = width;
      d->frameHeight = height;
      JpegFrame f = DescribeFrame(*d, nullptr);
      const size_t bytes = size_t(f.stride) * size_t(height);
      std::vector<uint8_t> expected(bytes), actual(bytes);
      for (int trial = 0; trial < 300; ++trial) {
        RowShape shapes[kJpegMcuBlocks];
        for (int slot = 0; slot < kJpegMcuBlocks; ++slot) {
          FillRows(random, d->rowBlocks[slot], shapes[slot]);
        }
        std::fill(expected.begin(), expected.end(), 0);
        f.pixels = expected.data();
        std::memset(d->sampleBlocks, 0, sizeof d->sampleBlocks);
        OutputMcu(*d, f, {0, 0});
        for (int level = static_cast<int>(DetectedCpuFeatures().level); level >= 0; --level) {
          std::fill(actual.begin(), actual.end(), 0);
          f.pixels = actual.data();
          FactoredOutputFor(static_cast<CpuLevel>(level))(*d, f, {0, 0}, shapes);
          ASSERT_EQ(actual, expected) << "factors " << std::hex << int(c.factors[0]) << " "
                                      << int(c.factors[1]) << " " << int(c.factors[2])
                                      << std::dec << " " << width << "x"
                                      << height << " trial " << trial << " level "
                                      << CpuLevelName(static_cast<CpuLevel>(level));
        }
      }
    }
  }
}

// Blocks with a few, many or all coefficients present, small (16-bit products) or large
// (the wide route), against the literal first pass over the same stored coefficients.
TEST(JpegKernels, EveryFirstPassRouteGivesTheLiteralRows) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 3000; ++trial) {
    int16_t coefficients[64] = {};
    uint16_t quantisation[64];
    const int count = trial % 3 == 0 ? 64 : static_cast<int>(random() % 12);
    const bool large = trial % 5 == 0;
    for (uint16_t& q : quantisation) q = static_cast<uint16_t>(large ? random() : 1 + random() % 8);
    for (int i = 0; i < count; ++i) {
      coefficients[random() % 64] = static_cast<int16_t>(large ? random() : random() % 4096 - 2048);
    }
    int32_t expected[64];
    InverseRowsDense(quantisation, coefficients, expected);
    for (int level = static_cast<int>(DetectedCpuFeatures().level); level >= 0; --level) {
      uint32_t natural[64] = {};
      uint64_t present = 0;
      bool narrow = true;
      for (int k = 0; k < 64; ++k) {
        const uint32_t d = static_cast<uint32_t>(coefficients[k]) * quantisation[k];
        if (d == 0) continue;
        natural[kZigZagToNatural[k]] = d;
        present |= uint64_t{1} << kZigZagToNatural[k];
        narrow &= d + 0x8000u <= 0xFFFFu;
      }
      int32_t rows[64];
      std::memset(rows, 0x55, sizeof rows);
      const uint8_t rowMask = FactoredRowsFor(static_cast<CpuLevel>(level))(natural, present,
                                                                           narrow, rows);
      ASSERT_EQ(std::memcmp(rows, expected, sizeof rows), 0)
          << "trial " << trial << " level " << CpuLevelName(static_cast<CpuLevel>(level));
      for (int v = 0; v < 8; ++v) {
        if (((present >> (8 * v)) & 0xFF) != 0) {
          EXPECT_TRUE(rowMask & (1u << v));
        }
      }
      for (uint32_t d : natural) ASSERT_EQ(d, 0u) << "coefficients are left zero";
    }
  }
}

}  // namespace
}  // namespace lumio
