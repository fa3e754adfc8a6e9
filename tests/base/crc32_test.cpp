// Our CRC-32 against its check value and against zlib's over lengths around the 8-byte steps,
// in one call and continued over two.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/crc32.h"

namespace lumio {
namespace {

TEST(Crc32, MatchesZlibWholeAndContinued) {
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Crc32(0, check, sizeof check), 0xCBF43926u);
  std::mt19937 random(7);
  std::vector<uint8_t> data(5000);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random());
  for (const size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{63},
                            size_t{4999}}) {
    const auto expected = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(size)));
    EXPECT_EQ(Crc32(0, data.data(), size), expected) << size;
    const size_t half = size / 3;
    EXPECT_EQ(Crc32(Crc32(0, data.data(), half), data.data() + half, size - half), expected)
        << size;
  }
}

}  // namespace
}  // namespace lumio
