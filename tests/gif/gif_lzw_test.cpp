// The LZW stage seen through whole pictures: code-size growth, codes not yet in the table, a
// full table, damaged and cut-off code streams, and the bounds of the index buffer.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/still/gif.h"
#include "gif_stream_builder.h"
#include "gif_test_support.h"

namespace lumio::test {
namespace {

// Decodes image 1 and answers the picture's indices, top row first (empty without picture).
std::vector<uint8_t> DecodeIndices(const std::vector<uint8_t>& stream, int* bits = nullptr) {
  BufferSlots slots;
  int count = 0, width = 0, height = 0;
  EXPECT_EQ(ReadGif(slots, stream.data(), stream.size(), 1, count, width, height), kGifOk);
  if (slots.Capacity(SlotId::Picture) == 0) return {};
  const PictureHeader picture(slots.GetSlot(SlotId::Picture, 0));
  if (bits != nullptr) *bits = picture.BitsPerPixel();
  return PictureIndices(picture);
}

TEST(GifLzw, ACodeNotYetInTheTableRepeatsThePreviousStringAndItsFirstByte) {
  // Minimum code size 2: clear 4, end 5, first free code 6, codes 3 bits wide.
  struct Case {
    const char* name;
    std::vector<Code> codes;
    std::vector<uint8_t> indices;
  };
  const Case cases[] = {
      {"next free code", {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, {1, 1, 1, 0}},
      {"next free code twice", {{4, 3}, {2, 3}, {6, 3}, {7, 3}, {5, 4}}, {2, 2, 2, 2}},
      {"a code above the next free one", {{4, 3}, {3, 3}, {7, 3}, {5, 3}}, {3, 3, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeIndices(GifStream(4, 1, 4, 0).Image(0, 0, 4, 1, 2, c.codes).Bytes()),
              c.indices);
  }
}

TEST(GifLzw, MinimumCodeSizeOneWidensToThreeBitsAfterTheFirstCode) {
  // Clear 2, end 3, first free code 4: 2-bit codes until the first code has been read.
  const std::vector<Code> codes = {{2, 2}, {1, 2}, {0, 3}, {4, 3}, {3, 3}};
  int bits = 0;
  EXPECT_EQ(DecodeIndices(GifStream(4, 1, 2, 0).Image(0, 0, 4, 1, 1, codes).Bytes(), &bits),
            (std::vector<uint8_t>{1, 0, 1, 0}));
  EXPECT_EQ(bits, 1);
}

// Minimum code size 8, codes 0, 1, 0, 1 ... until the table is full; entry 258 + k then holds
// "01" for even k and "10" for odd k. The widths follow the stream: 9 bits up to code 511 of
// the table, 10 up to 1023, 11 up to 2047, then 12.
std::vector<Code> FillTableCodes(int& indexCount) {
  std::vector<Code> codes = {{256, 9}, {0, 9}};
  uint32_t nextFree = 258;
  int width = 9;
  indexCount = 1;
  while (nextFree < 4096) {
    codes.push_back({static_cast<uint32_t>(codes.size() % 2 == 0 ? 1 : 0), width});
    ++indexCount;
    ++nextFree;
    if (nextFree > (1u << width) - 1 && width < 12) ++width;
  }
  return codes;
}

TEST(GifLzw, AFullTableKeepsTwelveBitCodesAndItsEntriesUntilAClearCode) {
  int roots = 0;
  std::vector<Code> codes = FillTableCodes(roots);
  // With the table full:
  codes.push_back({4095, 12});  // entry 258 + 3837: "10"
  codes.push_back({258, 12});   // "01"
  codes.push_back({4095, 12});  // still "10": nothing was added in between
  codes.push_back({256, 12});   // clear: back to 9-bit codes and a fresh table
  codes.push_back({1, 9});
  codes.push_back({258, 9});    // the next free code again: "11"
  codes.push_back({257, 9});
  std::vector<uint8_t> expected;
  for (int i = 0; i < roots; ++i) expected.push_back(static_cast<uint8_t>(i % 2));
  for (int v : {1, 0, 0, 1, 1, 0, 1, 1, 1}) expected.push_back(static_cast<uint8_t>(v));
  const int width = static_cast<int>(expected.size());
  for (size_t blockSize : {255, 1, 2, 3}) {
    SCOPED_TRACE(blockSize);
    const std::vector<uint8_t> stream = GifStream(width, 1, 256, 0)
                                            .Descriptor(0, 0, width, 1)
                                            .ImageData(8, PackCodes(codes), blockSize)
                                            .Trailer()
                                            .Bytes();
    EXPECT_EQ(DecodeIndices(stream), expected);
  }
}

TEST(GifLzw, DecodingEndsEarlyWithTheRestOfTheImageOnTheBackground) {
  // Screen 6 x 2 with background index 3; the image fills the whole screen.
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> indices;
  };
  const std::vector<uint8_t> bg(12, 3);
  auto with = [&](std::vector<uint8_t> head) {
    std::vector<uint8_t> v = bg;
    for (size_t i = 0; i < head.size(); ++i) v[i] = head[i];
    return v;
  };
  // Four indices in exactly two bytes, so no padding bits follow them.
  const std::vector<Code> four = {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}};
  const Case cases[] = {
      {"end code", GifStream(6, 2, 4, 3).Image(0, 0, 6, 2, 2, {{4, 3}, {1, 3}, {5, 3}, {2, 3}})
                       .Bytes(),
       with({1})},
      {"empty sub-block", GifStream(6, 2, 4, 3).Image(0, 0, 6, 2, 2, four).Bytes(),
       with({1, 2, 3, 0})},
      {"end of data without terminator",
       GifStream(6, 2, 4, 3).Image(0, 0, 6, 2, 2, four).Cut(1).Bytes(), with({1, 2, 3, 0})},
      {"undefined code after a reset",
       GifStream(6, 2, 4, 3).Image(0, 0, 6, 2, 2, {{4, 3}, {1, 3}, {4, 3}, {7, 3}, {1, 3}})
           .Bytes(),
       with({1})},
      {"image row cut mid-way",
       GifStream(6, 2, 4, 3).Image(0, 0, 6, 2, 2,
                                   {{4, 3}, {0, 3}, {0, 3}, {6, 3}, {6, 4}, {0, 4}, {5, 4}})
           .Bytes(),
       with({0, 0, 0, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeIndices(c.stream), c.indices);
  }
}

TEST(GifLzw, IndicesBeyondTheImageAreDropped) {
  // A 3 x 1 image at column 1 whose codes give four indices; the string "12" crosses the end.
  const std::vector<Code> codes = {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {5, 4}};
  const std::vector<uint8_t> stream =
      GifStream(5, 2, 4, 3).Image(1, 0, 3, 1, 2, codes).Trailer().Bytes();
  EXPECT_EQ(DecodeIndices(stream), (std::vector<uint8_t>{3, 1, 2, 1, 3, 3, 3, 3, 3, 3}));
}

TEST(GifLzw, AnImageWithoutAnyColourTableAtOneBitIsBlackAndWhiteIndicesOnBlack) {
  const std::vector<Code> codes = {{2, 2}, {1, 2}, {0, 3}, {4, 3}, {3, 3}};
  BufferSlots slots;
  const std::vector<uint8_t> stream =
      GifStream::WithoutTable(4, 1, 1, 1).Image(0, 0, 4, 1, 1, codes).Bytes();
  int count = 0, width = 0, height = 0;
  ASSERT_EQ(ReadGif(slots, stream.data(), stream.size(), 1, count, width, height), kGifOk);
  const PictureHeader picture(slots.GetSlot(SlotId::Picture, 0));
  EXPECT_EQ(picture.BitsPerPixel(), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(picture.Palette()[i], 0);
  EXPECT_EQ(PictureIndices(picture), (std::vector<uint8_t>{1, 0, 1, 0}));
}

}  // namespace
}  // namespace lumio::test
