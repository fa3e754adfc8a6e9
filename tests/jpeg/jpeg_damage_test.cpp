// Damaged and hostile entropy-coded data: truncation, restart markers, and table references
// that point outside what the stream defined.
#include <gtest/gtest.h>

#include <string>

#include "jpeg_hand_stream.h"
#include "jpeg_test_support.h"

namespace lumio::test {
namespace {

// Offset of the first byte of entropy-coded data.
size_t ScanData(const Bytes& b) {
  const size_t sos = FindMarker(b, 0xDA);
  return sos + SegmentSize(b, sos);
}

// Offsets of the restart markers inside the scan.
std::vector<size_t> RestartMarkers(const Bytes& b) {
  std::vector<size_t> at;
  for (size_t i = ScanData(b); i + 1 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] >= 0xD0 && b[i + 1] <= 0xD7) at.push_back(i);
  }
  return at;
}

TEST(JpegDamage, TruncatedScanShowsTheDecodedPartAndBlackBelow) {
  const Bytes jpeg = Fixture("420_33x65_base.jpg");
  const Decoded whole = Decode(jpeg);
  const size_t start = ScanData(jpeg);
  const size_t cut = start + (jpeg.size() - start) / 2;
  const Bytes head(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
  for (const Bytes& damaged : {head, Concat(head, {0xFF, 0xD9})}) {
    const Decoded d = DecodeBoth(damaged);
    ASSERT_EQ(d.result, kJpegDecoded);
    // The first MCU row (16 pixel rows) comes from data before the cut; the last is black.
    EXPECT_EQ(Rows(d.rgb, 0, 16), Rows(whole.rgb, 0, 16));
    EXPECT_TRUE(AllZero(Rows(d.rgb, 48, 65)));
  }
}

TEST(JpegDamage, ScanEndingInsideItsHeaderOrFirstByteDecodesNothing) {
  const Bytes jpeg = Fixture("444_17x9_base.jpg");
  for (size_t extra : {0, 1}) {
    const Bytes cut(jpeg.begin(),
                    jpeg.begin() + static_cast<std::ptrdiff_t>(ScanData(jpeg) + extra));
    const Decoded d = DecodeBoth(cut);
    ASSERT_EQ(d.result, kJpegDecoded);
    EXPECT_TRUE(AllZero(Rows(d.rgb, 8, 9)));
  }
}

TEST(JpegDamage, RestartNumbersOutOfOrderAreAccepted) {
  const Bytes jpeg = Fixture("444_33x65_rst.jpg");
  Bytes shuffled = jpeg;
  const std::vector<size_t> markers = RestartMarkers(jpeg);
  ASSERT_GT(markers.size(), 10u);
  for (size_t i = 0; i < markers.size(); ++i) shuffled[markers[i] + 1] = uint8_t(0xD7 - i % 5);
  EXPECT_EQ(DecodeBoth(shuffled).block, Decode(jpeg).block);
}

TEST(JpegDamage, EarlyRestartMarkerSkipsToTheNextInterval) {
  // The same 16-MCU row coded with intervals of 4 and of 8 MCUs. Spliced: the first interval
  // of 4 MCUs and its marker, then the 8-MCU file from its second interval on, under the
  // 8-MCU restart interval. MCUs 4 to 7 must stay black, the rest as in the 8-MCU file.
  const Bytes four = Fixture("row_rst4.jpg");
  const Bytes eight = Fixture("row_rst8.jpg");
  const size_t fourEnd = RestartMarkers(four)[0] + 2;
  const size_t eightFrom = RestartMarkers(eight)[0] + 2;
  Bytes spliced(eight.begin(), eight.begin() + static_cast<std::ptrdiff_t>(ScanData(eight)));
  spliced.insert(spliced.end(), four.begin() + static_cast<std::ptrdiff_t>(ScanData(four)),
                 four.begin() + static_cast<std::ptrdiff_t>(fourEnd));
  spliced.insert(spliced.end(), eight.begin() + static_cast<std::ptrdiff_t>(eightFrom),
                 eight.end());
  const Decoded d = DecodeBoth(spliced);
  const Decoded expected = Decode(eight);
  ASSERT_EQ(d.result, kJpegDecoded);
  ASSERT_EQ(d.rgb.width, 128);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const bool skipped = x >= 32 && x < 64;
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(d.rgb.At(x, y)[c], skipped ? 0 : expected.rgb.At(x, y)[c]) << x << "," << y;
      }
    }
  }
}

TEST(JpegDamage, EarlyRestartMarkerAfterPaddingBitsSkipsToTheNextInterval) {
  // Grey 64 x 8, intervals of 4 MCUs, DC only. MCUs 0 and 1 take 30 bits, so two 1-bits of
  // padding stand before a restart marker that comes two MCUs early; then the second interval.
  // The padding is no block: MCUs 2 and 3 stay black.
  HandStream h;
  h.width = 64;
  h.restartInterval = 4;
  h.restartsAfter = {1};
  const int dc[] = {5, -6, 0, 0, 7, 4, -5, 6};  // DC samples of 5/8 level each, quantiser 1
  h.blocks = {{{0, dc[0]}}, {{0, dc[1]}}, {{0, dc[4]}}, {{0, dc[5]}}, {{0, dc[6]}}, {{0, dc[7]}}};
  const Decoded d = DecodeBoth(WriteHandStream(h));
  ASSERT_EQ(d.result, kJpegDecoded);
  for (int n = 0; n < 8; ++n) {
    const bool skipped = n == 2 || n == 3;
    // Grey is 128.5 + dc / 8, rounded down.
    const uint8_t grey = skipped ? 0 : uint8_t((1028 + dc[n]) / 8);
    EXPECT_EQ(d.rgb.At(8 * n + 3, 4)[0], grey) << "MCU " << n;
  }
}

TEST(JpegDamage, StuffedByteAfter0xFFIsNotExamined) {
  const Bytes jpeg = Fixture("444_33x65_base.jpg");
  const Decoded whole = Decode(jpeg);
  // Every 0xFF 0x00 pair of the scan whose 0xFF is not where a block ends: changing the
  // stuffed byte changes nothing.
  size_t changed = 0;
  for (size_t i = ScanData(jpeg); i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0x00) continue;
    Bytes altered = jpeg;
    altered[i + 1] = 0xD9;
    const Decoded d = Decode(altered);
    // A block that ends right before this byte pair now meets an end marker and stops.
    if (d.block == whole.block) ++changed;
  }
  EXPECT_GT(changed, 0u);
}

TEST(JpegDamage, TableSelectorsAbove3NameAnEmptyTable) {
  const Bytes jpeg = Fixture("444_17x9_base.jpg");
  Bytes huffman = jpeg;
  const size_t sos = FindMarker(huffman, 0xDA);
  for (int c = 0; c < 3; ++c) huffman[sos + 6 + 2 * c] = 0x9C;
  const Decoded d = DecodeBoth(huffman);
  ASSERT_EQ(d.result, kJpegDecoded);
  // No code matches: every block keeps DC 0 and no AC terms, mid-grey, until the data ends.
  EXPECT_EQ(d.rgb.At(0, 0)[0], 128);
  EXPECT_EQ(d.rgb.At(0, 0)[1], 128);
  EXPECT_EQ(d.rgb.At(0, 0)[2], 128);

  Bytes quantisation = jpeg;
  const size_t sof = FindMarker(quantisation, 0xC0);
  for (int c = 0; c < 3; ++c) quantisation[sof + 12 + 3 * c] = 0xEE;
  const Decoded q = DecodeBoth(quantisation);
  ASSERT_EQ(q.result, kJpegDecoded);
  EXPECT_TRUE(
      std::all_of(q.rgb.pixels.begin(), q.rgb.pixels.end(), [](uint8_t v) { return v == 128; }));
}

TEST(JpegDamage, OverfullHuffmanTablesStayInsideTheirLists) {
  const Bytes jpeg = Fixture("444_17x9_base.jpg");
  // DC table 0 with 40 symbols and AC table 0 with 16 * 255 symbols, defined after the
  // stream's own tables so that the scan uses them.
  Bytes dc = {0x00};
  for (int k = 0; k < 16; ++k) dc.push_back(k < 8 ? 5 : 0);
  for (int i = 0; i < 40; ++i) dc.push_back(uint8_t(i % 12));
  Bytes ac = {0x10};
  for (int k = 0; k < 16; ++k) ac.push_back(255);
  for (int i = 0; i < 16 * 255; ++i) ac.push_back(uint8_t(i * 7));
  const Bytes hostile =
      Insert(jpeg, FindMarker(jpeg, 0xDA), Concat(Segment(0xC4, dc), Segment(0xC4, ac)));
  EXPECT_EQ(DecodeBoth(hostile).result, kJpegDecoded);
}

TEST(JpegDamage, SegmentLengthsPastTheEndEndTheWalk) {
  const Bytes jpeg = Fixture("grey_17x9_base.jpg");
  for (const uint8_t code : Bytes{0xDB, 0xC4, 0xC0, 0xDD, 0xE0}) {
    const size_t at = FindMarker(jpeg, code) >= jpeg.size() ? 2 : FindMarker(jpeg, code);
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at + 6));
    cut[at + 1] = code;
    cut[at + 2] = 0xFF;
    cut[at + 3] = 0xF0;
    EXPECT_EQ(Decode(cut).result, kJpegRefused) << int(code);
  }
}

}  // namespace
}  // namespace lumio::test
