// The TIFF LZW strip decoder against the literal decoder, on random valid code streams: every
// row width from 1 to 6000 bytes, Clear codes anywhere, codes not yet in the table, long
// strings, and streams that fill the table and go on with 12-bit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codecs/still/tiff_rows.h"
#include "support/literal_lzw.h"

namespace lumio::test {
namespace {

std::vector<uint8_t> PackMostSignificantFirst(const std::vector<LzwCode>& codes) {
  std::vector<uint8_t> bytes;
  uint64_t bits = 0;
  int count = 0;
  for (const LzwCode& code : codes) {
    bits = (bits << code.width) | code.value;
    count += code.width;
    while (count >= 8) {
      bytes.push_back(static_cast<uint8_t>(bits >> (count - 8)));
      count -= 8;
    }
  }
  if (count > 0) bytes.push_back(static_cast<uint8_t>(bits << (8 - count)));
  return bytes;
}

// Decodes the stream into height rows of rowBytes and compares the whole pixel area (padding
// included) with the literal decoder's bytes laid out the same way, and the result.
void ExpectLiteralBytes(const LzwStream& stream, uint32_t rowBytes, int32_t height, bool endCode) {
  const uint32_t stride = (rowBytes + 3) & ~3u;
  std::vector<uint8_t> pixels(size_t{stride} * height, 0);
  std::vector<uint8_t> expected(pixels.size(), 0);
  for (int32_t row = 0; row < height; ++row) {
    const size_t from = size_t{rowBytes} * row;
    const size_t count =
        from < stream.bytes.size() ? std::min<size_t>(rowBytes, stream.bytes.size() - from) : 0;
    std::copy_n(stream.bytes.begin() + static_cast<ptrdiff_t>(std::min(from, stream.bytes.size())),
                count,
                expected.begin() + static_cast<ptrdiff_t>(size_t{stride} * (height - 1 - row)));
  }
  const std::vector<uint8_t> packed = PackMostSignificantFirst(stream.codes);
  TiffRowWriter rows(pixels.data(), stride, rowBytes, height);
  const bool result = DecodeLzwStrip(packed.data(), packed.size(), rows);
  const bool filled = stream.bytes.size() >= size_t{rowBytes} * height;
  ASSERT_EQ(result, endCode || filled);
  ASSERT_TRUE(pixels == expected);
}

TEST(TiffLzwReference, RandomStreamsAtEveryRowWidth) {
  std::mt19937 rng(14);
  for (uint32_t width = 1; width <= 6000; ++width) {
    const LzwStreamShape shape{20 + rng() % 60, width % 3 == 0 ? 4u : 256u, 0.02,
                               width % 2 ? 0.7 : 0.2, width % 5 != 0};
    const LzwStream stream = RandomLzwStream(TiffLzwRules(), shape, rng);
    const auto rowsHeld = static_cast<int32_t>(stream.bytes.size() / width);
    const int32_t height = std::max<int32_t>(1, rowsHeld + static_cast<int32_t>(rng() % 3) - 1);
    SCOPED_TRACE(testing::Message() << "width " << width << " height " << height);
    ExpectLiteralBytes(stream, width, height, shape.endCode);
  }
}

TEST(TiffLzwReference, StreamsThatFillTheTableGoOnWithTwelveBitCodes) {
  std::mt19937 rng(4096);
  struct Case {
    uint32_t width;
    LzwStreamShape shape;
  };
  const Case cases[] = {
      {1, {9000, 256, 0, 0.0, true}},          // short strings, the table full for 5000 codes
      {6000, {9000, 256, 0, 0.5, true}},       // long strings across rows
      {4095, {9000, 2, 0, 0.9, false}},        // very long strings, cut off
      {333, {20000, 256, 0.0002, 0.3, true}},  // a few Clear codes, some after a full table
  };
  for (const Case& c : cases) {
    const LzwStream stream = RandomLzwStream(TiffLzwRules(), c.shape, rng);
    const int32_t height = static_cast<int32_t>(stream.bytes.size() / c.width + 1);
    SCOPED_TRACE(testing::Message() << "width " << c.width << " codes " << c.shape.codes);
    ASSERT_GT(std::count_if(stream.codes.begin(), stream.codes.end(),
                            [](const LzwCode& code) { return code.width == 12; }),
              1000);
    ExpectLiteralBytes(stream, c.width, height, c.shape.endCode);
  }
}

}  // namespace
}  // namespace lumio::test
