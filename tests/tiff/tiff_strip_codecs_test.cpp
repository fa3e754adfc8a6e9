// The three strip decoders on hand-computed streams, writing into a small picture area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

// A bottom-up pixel area of rows x stride bytes; Top(i) is row i from the top.
struct Area {
  Area(int rowCount, uint32_t rowBytes, uint32_t rowStride = 4)
      : bytes(static_cast<size_t>(rowCount) * rowStride), rows(rowCount), stride(rowStride),
        writer(bytes.data(), rowStride, rowBytes, rowCount) {}
  std::vector<uint8_t> Top(int i) const {
    const auto start = bytes.begin() + static_cast<std::ptrdiff_t>((rows - 1 - i) * stride);
    return {start, start + stride};
  }
  std::vector<uint8_t> bytes;
  int rows;
  uint32_t stride;
  TiffRowWriter writer;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Packs codes most significant bit first, each with its own width.
class BitWriter {
 public:
  void Put(uint32_t code, uint32_t width) {
    for (uint32_t i = width; i > 0; --i) {
      if (bits_ % 8 == 0) out_.push_back(0);
      if ((code >> (i - 1)) & 1) out_.back() |= static_cast<uint8_t>(0x80 >> (bits_ % 8));
      ++bits_;
    }
  }
  void Put(const std::string& pattern) {
    for (char c : pattern) Put(c == '1' ? 1 : 0, 1);
  }
  void Align() { bits_ = (bits_ + 7) / 8 * 8; }
  const std::vector<uint8_t>& Bytes() const { return out_; }

 private:
  std::vector<uint8_t> out_;
  size_t bits_ = 0;
};

struct PackBitsCase {
  const char* what;
  std::vector<uint8_t> strip;
  std::vector<uint8_t> row;  // first row, 8 data bytes
};

TEST(PackBits, ControlBytes) {
  const PackBitsCase cases[] = {
      {"literal of three", Bytes({2, 7, 8, 9}), Bytes({7, 8, 9, 0, 0, 0, 0, 0})},
      {"repeat four", Bytes({253, 5}), Bytes({5, 5, 5, 5, 0, 0, 0, 0})},
      {"minus 128 is skipped", Bytes({128, 0, 6, 254, 1}), Bytes({6, 1, 1, 1, 0, 0, 0, 0})},
      {"literal cut by the strip end", Bytes({5, 1, 2}), Bytes({1, 2, 0, 0, 0, 0, 0, 0})},
      {"repeat without its byte", Bytes({0, 3, 250}), Bytes({3, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    Area area(2, 8, 8);
    EXPECT_TRUE(DecodePackBitsStrip(c.strip.data(), c.strip.size(), area.writer));
    EXPECT_EQ(area.Top(0), c.row) << c.what;
  }
}

TEST(PackBits, RunsContinueOnTheNextRowAndStopAtTheLast) {
  Area area(2, 3);
  const auto strip = Bytes({250, 9, 2, 1, 2, 3});  // seven 9s, then three more bytes
  EXPECT_TRUE(DecodePackBitsStrip(strip.data(), strip.size(), area.writer));
  EXPECT_EQ(area.Top(0), Bytes({9, 9, 9, 0}));  // padding byte untouched
  EXPECT_EQ(area.Top(1), Bytes({9, 9, 9, 0}));
  EXPECT_TRUE(area.writer.Full());
}

TEST(Lzw, ClearLiteralsAndTheFirstNewCode) {
  BitWriter bits;
  for (uint32_t code : {256u, 'a' + 0u, 'b' + 0u, 258u, 257u}) bits.Put(code, 9);
  Area area(2, 3);
  EXPECT_TRUE(DecodeLzwStrip(bits.Bytes().data(), bits.Bytes().size(), area.writer));
  EXPECT_EQ(area.Top(0), Bytes({'a', 'b', 'a', 0}));  // "abab" continues on the next row
  EXPECT_EQ(area.Top(1), Bytes({'b', 0, 0, 0}));
}

TEST(Lzw, CodeNotYetInTheTableRepeatsItsFirstByte) {
  BitWriter bits;
  for (uint32_t code : {256u, 'x' + 0u, 258u, 257u}) bits.Put(code, 9);
  Area area(1, 3);
  EXPECT_TRUE(DecodeLzwStrip(bits.Bytes().data(), bits.Bytes().size(), area.writer));
  EXPECT_EQ(area.Top(0), Bytes({'x', 'x', 'x', 0}));
}

TEST(Lzw, CodesWidenOneCodeEarly) {
  // After Clear, 254 literals fill entries 258..510: the next free code is 511, so the code
  // after them is read 10 bits wide.
  BitWriter bits;
  bits.Put(256, 9);
  std::vector<uint8_t> expected;
  for (int i = 0; i < 254; ++i) {
    bits.Put(static_cast<uint32_t>(i), 9);
    expected.push_back(static_cast<uint8_t>(i));
  }
  bits.Put('z', 10);
  bits.Put(257, 10);
  expected.push_back('z');
  Area area(1, 255, 256);
  EXPECT_TRUE(DecodeLzwStrip(bits.Bytes().data(), bits.Bytes().size(), area.writer));
  EXPECT_EQ(std::vector<uint8_t>(area.bytes.begin(), area.bytes.begin() + 255), expected);
}

TEST(Lzw, FullTableStopsGrowingAndKeepsTwelveBitCodes) {
  // 3839 literals after Clear fill entries 258..4095; then entry 4095 (the last two
  // literals), one more literal, entry 4095 again and the end code, all 12 bits wide. Codes
  // read once the table is full define nothing, so the literal leaves entry 4095 as it was.
  BitWriter bits;
  bits.Put(256, 9);
  std::vector<uint8_t> expected;
  uint32_t nextFree = 258;
  for (uint32_t i = 0; i < 3839; ++i) {
    const uint32_t width = nextFree < 511 ? 9 : nextFree < 1023 ? 10 : nextFree < 2047 ? 11 : 12;
    bits.Put(i % 251, width);
    expected.push_back(static_cast<uint8_t>(i % 251));
    if (i > 0) ++nextFree;
  }
  ASSERT_EQ(nextFree, 4096u);
  bits.Put(4095, 12);
  bits.Put('q', 12);
  bits.Put(4095, 12);
  bits.Put(257, 12);
  expected.insert(expected.end(),
                  {expected[3837], expected[3838], 'q', expected[3837], expected[3838]});
  Area area(1, 3844, 3844);
  EXPECT_TRUE(DecodeLzwStrip(bits.Bytes().data(), bits.Bytes().size(), area.writer));
  EXPECT_EQ(std::vector<uint8_t>(area.bytes.begin(), area.bytes.begin() + 3844), expected);
}

TEST(Lzw, RowAfterTheLastStringStaysZero) {
  // Each code after the first is the one about to be defined: "x", "xx", ... nine x, 45 bytes
  // in all, the longest strings copied from the bytes just written.
  BitWriter bits;
  bits.Put(256, 9);
  bits.Put('x', 9);
  for (uint32_t code = 258; code <= 265; ++code) bits.Put(code, 9);
  bits.Put(257, 9);
  Area area(1, 64, 64);
  EXPECT_TRUE(DecodeLzwStrip(bits.Bytes().data(), bits.Bytes().size(), area.writer));
  std::vector<uint8_t> expected(64, 0);
  std::fill(expected.begin(), expected.begin() + 45, 'x');
  EXPECT_EQ(area.Top(0), expected);
}

TEST(Lzw, StringEndingAtTheRowEndIsNotCopiedWithWhatFollowsItInMemory) {
  // Rows of 36 bytes. The first strip fills the top row with "z". In the second, "a" and the
  // codes 258..264 ("aa" up to eight "a") fill the next row, the last string ending just at
  // its end; "b" starts the row after and defines 265, eight "a" and "b". Its bytes are not in
  // one piece anywhere: in memory the eight "a" are followed by the top row's "z".
  const auto strip = [](uint8_t byte, bool withB) {
    BitWriter bits;
    bits.Put(256, 9);
    bits.Put(byte, 9);
    for (uint32_t code = 258; code <= 264; ++code) bits.Put(code, 9);
    if (withB) {
      bits.Put('b', 9);
      bits.Put(265, 9);
    }
    bits.Put(257, 9);
    return bits.Bytes();
  };
  Area area(3, 36, 36);
  for (const auto& bytes : {strip('z', false), strip('a', true)}) {
    EXPECT_TRUE(DecodeLzwStrip(bytes.data(), bytes.size(), area.writer));
  }
  std::vector<uint8_t> last(36, 0);
  last[0] = 'b';
  std::fill(last.begin() + 1, last.begin() + 9, 'a');
  last[9] = 'b';
  EXPECT_EQ(area.Top(0), std::vector<uint8_t>(36, 'z'));
  EXPECT_EQ(area.Top(1), std::vector<uint8_t>(36, 'a'));
  EXPECT_EQ(area.Top(2), last);
}

TEST(Lzw, DamagedOrShortStreamsEndThePicture) {
  struct Case {
    const char* what;
    std::vector<uint32_t> codes;
    std::vector<uint8_t> row;
  };
  const Case cases[] = {
      {"no end code", {256, 'a', 'b'}, Bytes({'a', 'b', 0, 0})},
      {"undefined code after Clear", {256, 'c', 256, 300, 'd'}, Bytes({'c', 0, 0, 0})},
  };
  for (const auto& c : cases) {
    BitWriter bits;
    for (uint32_t code : c.codes) bits.Put(code, 9);
    Area area(1, 4);
    EXPECT_FALSE(DecodeLzwStrip(bits.Bytes().data(), bits.Bytes().size(), area.writer)) << c.what;
    EXPECT_EQ(area.Top(0), c.row) << c.what;
  }
}

// Codes of the early form: least significant bit first, as GIF packs them.
std::vector<uint8_t> PackLeastFirst(const std::vector<std::pair<uint32_t, uint32_t>>& codes) {
  std::vector<uint8_t> out;
  uint64_t bits = 0;
  uint32_t count = 0;
  for (const auto& [code, width] : codes) {
    bits |= uint64_t{code} << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) out.push_back(static_cast<uint8_t>(bits));
  }
  if (count > 0) out.push_back(static_cast<uint8_t>(bits));
  return out;
}

TEST(Lzw, EarlyFormReadsCodesLeastBitFirstAndWidensWithoutTheEarlyChange) {
  // After Clear, 255 literals fill entries 258..511: only then, at 512 free codes, is the next
  // code 10 bits wide (the current form widens at 511). A string code checks the table.
  std::vector<std::pair<uint32_t, uint32_t>> codes = {{256, 9}};
  std::vector<uint8_t> expected;
  for (uint32_t i = 0; i < 255; ++i) {
    codes.push_back({i, 9});
    expected.push_back(static_cast<uint8_t>(i));
  }
  codes.push_back({258, 10});  // entry 258: bytes 0 and 1
  codes.push_back({257, 10});
  expected.insert(expected.end(), {0, 1});
  const std::vector<uint8_t> strip = PackLeastFirst(codes);
  ASSERT_EQ(strip[0], 0);  // Clear, least significant bit first: 0x00, then a set low bit
  ASSERT_EQ(strip[1] & 1, 1);
  Area area(1, 257, 260);
  EXPECT_TRUE(DecodeLzwStrip(strip.data(), strip.size(), area.writer));
  EXPECT_EQ(std::vector<uint8_t>(area.bytes.begin(), area.bytes.begin() + 257), expected);
}

TEST(CcittRle, SixteenPixelRow) {
  BitWriter bits;
  bits.Put("1011");    // white 4
  bits.Put("000101");  // black 8
  bits.Put("1011");    // white 4
  Area area(1, 2);
  EXPECT_TRUE(DecodeCcittRleStrip(bits.Bytes().data(), bits.Bytes().size(), 16, area.writer));
  EXPECT_EQ(area.Top(0), Bytes({0x0F, 0xF0, 0, 0}));
}

TEST(CcittRle, MakeUpCodesAndByteAlignedRows) {
  BitWriter bits;
  bits.Put("11011");       // white 64 (make-up)
  bits.Put("00110101");    // white 0
  bits.Put("0000010111");  // black 16
  bits.Align();
  bits.Put("0111");  // next row: white 2
  bits.Put("11");    // black 2
  bits.Put("01100100");  // white 448 (make-up): passes the row end
  bits.Put("00110101");  // white 0 ends the run
  Area area(2, 10, 12);
  EXPECT_TRUE(DecodeCcittRleStrip(bits.Bytes().data(), bits.Bytes().size(), 80, area.writer));
  EXPECT_EQ(area.Top(0), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(area.Top(1), Bytes({0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CcittRle, BlackRunIsCutAtTheRowEnd) {
  BitWriter bits;
  bits.Put("0111");    // white 2
  bits.Put("000101");  // black 8, two more than the row holds
  bits.Align();
  bits.Put("1000");  // next row: white 3
  bits.Put("10");    // black 3
  bits.Put("0111");  // white 2
  Area area(2, 1);
  EXPECT_TRUE(DecodeCcittRleStrip(bits.Bytes().data(), bits.Bytes().size(), 8, area.writer));
  EXPECT_EQ(area.Top(0), Bytes({0x3F, 0, 0, 0}));
  EXPECT_EQ(area.Top(1), Bytes({0x1C, 0, 0, 0}));
}

TEST(CcittRle, UnknownCodeEndsThePicture) {
  BitWriter bits;
  bits.Put("000000000001");  // end-of-line code: not a run length
  bits.Put("1011");
  Area area(1, 1);
  EXPECT_FALSE(DecodeCcittRleStrip(bits.Bytes().data(), bits.Bytes().size(), 8, area.writer));
  EXPECT_EQ(area.Top(0), Bytes({0, 0, 0, 0}));
}

TEST(CcittRle, StripEndingInsideARowMovesToTheNextRow) {
  BitWriter bits;
  bits.Put("1011");      // white 4
  bits.Put("10");        // black 3
  bits.Put("00110101");  // white 0
  bits.Put("11");        // black 2: 9 of 16 pixels when the strip's two bytes are used up
  Area area(2, 2);
  EXPECT_TRUE(DecodeCcittRleStrip(bits.Bytes().data(), bits.Bytes().size(), 16, area.writer));
  BitWriter next;
  next.Put("00110101");    // white 0
  next.Put("0000010111");  // black 16
  EXPECT_TRUE(DecodeCcittRleStrip(next.Bytes().data(), next.Bytes().size(), 16, area.writer));
  EXPECT_EQ(area.Top(0), Bytes({0x0F, 0x80, 0, 0}));
  EXPECT_EQ(area.Top(1), Bytes({0xFF, 0xFF, 0, 0}));
}

}  // namespace
}  // namespace lumio
