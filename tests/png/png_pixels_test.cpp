// The vector pixel output against the plain loops at every CPU level: the same bytes for every
// row width, and no byte written past the row's pixels.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/cpu_features.h"
#include "codecs/still/png_pixels.h"
#include "codecs/still/png_unfilter.h"

namespace lumio::test {
namespace {

TEST(PngPixels, VectorRoutesMatchPlainLoopsAndStayInTheRow) {
  std::mt19937 random(11);
  for (const uint8_t colourType : {kPngGrey, kPngGreyAlpha, kPngRgb, kPngRgbAlpha}) {
    PngHeader header;
    header.colourType = colourType;
    header.depth = 8;
    const PngTransparency none;
    for (uint32_t width = 1; width <= 70; ++width) {
      std::vector<uint8_t> samples(4 * width + kPngRowSlack);
      for (auto& v : samples) v = static_cast<uint8_t>(random());
      std::vector<uint8_t> plain(3 * width + 8, 0xEE);
      {
        const ScopedCpuLevel cap(CpuLevel::Sse2);
        ChoosePngPixelOutput(header, none).Row(samples.data(), plain.data(), width);
      }
      for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
        const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
        std::vector<uint8_t> out(3 * width + 8, 0xEE);
        ChoosePngPixelOutput(header, none).Row(samples.data(), out.data(), width);
        ASSERT_EQ(out, plain) << "colour type " << int(colourType) << " width " << width
                              << " level " << level;
      }
      // The plain loop itself: the sentinel bytes after the row are untouched.
      for (size_t i = 3 * width; i < plain.size(); ++i) ASSERT_EQ(plain[i], 0xEE);
    }
  }
}

}  // namespace
}  // namespace lumio::test
