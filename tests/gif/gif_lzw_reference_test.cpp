// The GIF LZW decoder against the literal decoder, on random valid code streams for every
// minimum code size: Clear codes anywhere, codes not yet in the table, long strings, streams
// that fill the table and go on with 12-bit codes, sub-blocks of every length, and output
// buffers shorter than the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codecs/still/gif_lzw.h"
#include "support/literal_lzw.h"

namespace lumio::test {
namespace {

// Codes packed least-significant bit first into sub-blocks of random lengths, then the empty
// sub-block that ends the data.
std::vector<uint8_t> PackIntoSubBlocks(const std::vector<LzwCode>& codes, std::mt19937& rng) {
  std::vector<uint8_t> bytes;
  uint64_t bits = 0;
  int count = 0;
  for (const LzwCode& code : codes) {
    bits |= uint64_t{code.value} << count;
    count += code.width;
    while (count >= 8) {
      bytes.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) bytes.push_back(static_cast<uint8_t>(bits));
  std::vector<uint8_t> blocks;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = std::min<size_t>(1 + rng() % 255, bytes.size() - at);
    blocks.push_back(static_cast<uint8_t>(length));
    blocks.insert(blocks.end(), bytes.begin() + static_cast<ptrdiff_t>(at),
                  bytes.begin() + static_cast<ptrdiff_t>(at + length));
    at += length;
  }
  blocks.push_back(0);
  return blocks;
}

// Decodes into a buffer of capacity indices followed by guard bytes, and compares.
void ExpectLiteralIndices(const LzwStream& stream, int minCodeSize, size_t capacity,
                          std::mt19937& rng) {
  const std::vector<uint8_t> data = PackIntoSubBlocks(stream.codes, rng);
  std::vector<uint8_t> out(capacity + 16, 0xA5);
  const size_t written =
      DecodeGifLzw(data.data(), data.size(), 1, data[0], minCodeSize, out.data(), capacity);
  const size_t expected = std::min(capacity, stream.bytes.size());
  ASSERT_EQ(written, expected);
  ASSERT_TRUE(std::equal(stream.bytes.begin(),
                         stream.bytes.begin() + static_cast<ptrdiff_t>(expected), out.begin()));
  ASSERT_TRUE(std::all_of(out.begin() + static_cast<ptrdiff_t>(capacity), out.end(),
                          [](uint8_t b) { return b == 0xA5; }));
}

TEST(GifLzwReference, RandomStreamsAtEveryMinimumCodeSize) {
  std::mt19937 rng(89);
  for (int minCodeSize = 0; minCodeSize <= 8; ++minCodeSize) {
    const uint32_t values = 1u << minCodeSize;
    for (int round = 0; round < 400; ++round) {
      const LzwStreamShape shape{10 + rng() % 300, round % 3 == 0 ? std::min(values, 2u) : values,
                                 0.02, round % 2 ? 0.7 : 0.2, true};
      const LzwStream stream = RandomLzwStream(GifLzwRules(minCodeSize), shape, rng);
      // Mostly room for all of it; sometimes less, down to a single index.
      const size_t capacity =
          round % 4 == 0 ? 1 + rng() % (stream.bytes.size() + 1) : stream.bytes.size() + rng() % 9;
      SCOPED_TRACE(testing::Message() << "minimum code size " << minCodeSize << " round " << round);
      ExpectLiteralIndices(stream, minCodeSize, capacity, rng);
    }
  }
}

TEST(GifLzwReference, StreamsThatFillTheTableGoOnWithTwelveBitCodes) {
  std::mt19937 rng(4096);
  for (int minCodeSize : {2, 5, 8}) {
    for (const double longChance : {0.0, 0.6}) {
      const LzwStreamShape shape{9000, 1u << minCodeSize, 0.0, longChance, true};
      const LzwStream stream = RandomLzwStream(GifLzwRules(minCodeSize), shape, rng);
      SCOPED_TRACE(testing::Message()
                   << "minimum code size " << minCodeSize << " long " << longChance);
      ASSERT_GT(std::count_if(stream.codes.begin(), stream.codes.end(),
                              [](const LzwCode& code) { return code.width == 12; }),
                1000);
      ExpectLiteralIndices(stream, minCodeSize, stream.bytes.size(), rng);
    }
  }
}

}  // namespace
}  // namespace lumio::test
