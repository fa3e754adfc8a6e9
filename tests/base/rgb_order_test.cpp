/*
 * Checks the channel-swapping copy in two stages: CopyRgbAsBgr is compared with the source byte by
 * byte, then its output is the expected buffer for the in-place call and, where the CPU allows,
 * for CopyRgbAsBgrSsse3.
 */
#include "base/rgb_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/cpu_features.h"

namespace lumio {
namespace {

using Bytes = std::vector<uint8_t>;

// Every run length around the kernel's steps of five, copied and in place: the vector route
// gives the plain bytes and writes nothing past the run.
TEST(RgbOrder, TheVectorRouteGivesThePlainBytesCopiedAndInPlace) {
  uint32_t seed = 7;
  // Unsigned wraparound and the fixed seed repeat the same bytes on every run.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint8_t>(seed >> 16); };
  for (size_t count = 0; count <= 40; ++count) {
    // The 16 spare bytes are a guard: for count 5, bytes 15 to 30 must stay 0xEE.
    Bytes source(3 * count + 16), plain(3 * count + 16, 0xEE);
    for (uint8_t& b : source) b = next();
    CopyRgbAsBgr(source.data(), plain.data(), count);
    for (size_t i = 0; i < count; ++i) {
      ASSERT_EQ(plain[3 * i], source[3 * i + 2]);
      ASSERT_EQ(plain[3 * i + 1], source[3 * i + 1]);
      ASSERT_EQ(plain[3 * i + 2], source[3 * i]);
    }
    EXPECT_EQ(plain[3 * count], 0xEE);
    Bytes inPlace(source.begin(), source.begin() + 3 * count);
    // Only the pixels were copied, so the tail becomes 0xEE and the whole buffer can equal plain.
    inPlace.resize(source.size(), 0xEE);
    CopyRgbAsBgr(inPlace.data(), inPlace.data(), count);
    EXPECT_EQ(inPlace, plain) << count;
#if LUMIO_X86_SIMD
    // Calling the kernel directly on a CPU without SSSE3 would fault.
    if (DetectedCpuFeatures().level >= CpuLevel::Ssse3) {
      Bytes vector(source.size(), 0xEE);
      CopyRgbAsBgrSsse3(source.data(), vector.data(), count);
      EXPECT_EQ(vector, plain) << count;
      Bytes vectorInPlace(source.begin(), source.begin() + 3 * count);
      vectorInPlace.resize(source.size(), 0xEE);
      CopyRgbAsBgrSsse3(vectorInPlace.data(), vectorInPlace.data(), count);
      EXPECT_EQ(vectorInPlace, plain) << count;
    }
#endif
  }
}

}  // namespace
}  // namespace lumio
