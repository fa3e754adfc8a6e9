// The vector unfilter kernels against the plain loops, byte for byte, at every CPU level, for
// every filter, pixel size and a spread of row lengths, on random rows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/cpu_features.h"
#include "codecs/still/png_unfilter.h"

namespace lumio::test {
namespace {

TEST(PngUnfilter, KernelsMatchPlainLoopsAtEveryLevel) {
  // Indexed by filter type. Slot 0 stays null because type 0 leaves a row as it is, so the loop
  // over filters has to start at 1.
  const PngUnfilter plain[5] = {nullptr, &UnfilterSubPlain, &UnfilterUpPlain,
                                &UnfilterAveragePlain, &UnfilterPaethPlain};
  std::mt19937 random(7);
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    // The cap must be in place before ChoosePngUnfilters runs, since the kernels are picked under
    // it. It lasts for one pass of the loop.
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    for (uint32_t bpp : {1u, 2u, 3u, 4u, 6u, 8u}) {
      const PngUnfilters chosen = ChoosePngUnfilters(bpp);
      for (size_t pixels : {1, 2, 5, 6, 17, 64, 333}) {
        const size_t bytes = pixels * bpp;
        for (int filter = 1; filter <= 4; ++filter) {
          std::vector<uint8_t> above(bytes + kPngRowSlack), row(bytes + kPngRowSlack);
          for (auto& v : above) v = static_cast<uint8_t>(random());
          for (auto& v : row) v = static_cast<uint8_t>(random());
          // Unfiltering works in place, so the plain loop gets its own copy of the row before
          // either route changes it.
          std::vector<uint8_t> expected = row;
          plain[filter](expected.data(), above.data(), bytes, bpp);
          chosen.byType[filter](row.data(), above.data(), bytes, bpp);
          // The vectors are compared whole, slack included, so a kernel must also leave the bytes
          // after the row as the plain loop leaves them.
          ASSERT_EQ(row, expected) << "level " << CpuLevelName(static_cast<CpuLevel>(level))
                                   << " filter " << filter << " bpp " << bpp << " pixels "
                                   << pixels;
        }
      }
    }
  }
}

// The rows where vector rounding and the predictor's ties matter: all bytes at the extremes.
TEST(PngUnfilter, ExtremesMatchPlainLoops) {
  for (uint32_t bpp : {3u, 4u, 6u, 8u}) {
    const PngUnfilters chosen = ChoosePngUnfilters(bpp);
    for (int fillRow : {0, 1, 127, 128, 255}) {
      for (int fillAbove : {0, 1, 254, 255}) {
        // Average has to round down. With both fills at 255 the first pixel becomes 255 + 127 =
        // 126 modulo 256; next to it, 126 and 255 average to 190, where rounding up would give
        // 191.
        for (int filter = 3; filter <= 4; ++filter) {
          std::vector<uint8_t> above(8 * bpp + kPngRowSlack, static_cast<uint8_t>(fillAbove));
          std::vector<uint8_t> row(8 * bpp + kPngRowSlack, static_cast<uint8_t>(fillRow));
          std::vector<uint8_t> expected = row;
          // One byte of the second pixel above differs from its neighbours, so above and
          // above-left are unequal there and again one pixel later.
          above[bpp] = static_cast<uint8_t>(fillAbove ^ 0x80);
          (filter == 3 ? UnfilterAveragePlain : UnfilterPaethPlain)(expected.data(), above.data(),
                                                                    8 * bpp, bpp);
          chosen.byType[filter](row.data(), above.data(), 8 * bpp, bpp);
          ASSERT_EQ(row, expected) << "filter " << filter << " bpp " << bpp;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lumio::test
