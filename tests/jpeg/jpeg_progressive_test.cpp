// Progressive pieces: scans the decoder cannot follow, the cap on the number of scans and the
// cap on the coefficient memory.
#include <gtest/gtest.h>

#include <string>

#include "jpeg_test_support.h"

namespace lumio::test {
namespace {

// The piece cut right before its second scan (and the tables in front of it), then EOI.
Bytes FirstScanOnly(const Bytes& jpeg) {
  const size_t second = FindMarker(jpeg, 0xDA, FindMarker(jpeg, 0xDA) + 2);
  const size_t tables = FindMarker(jpeg, 0xC4, FindMarker(jpeg, 0xDA));
  const size_t cut = std::min(second, tables);
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
  return Concat(out, {0xFF, 0xD9});
}

TEST(JpegProgressive, PieceEndingAfterItsDcScanShowsTheDcPicture) {
  const Bytes jpeg = Fixture("420_33x65_prog.jpg");
  const Decoded d = DecodeBoth(FirstScanOnly(jpeg));
  ASSERT_EQ(d.result, kJpegDecoded);
  EXPECT_EQ(d.scans, 1);
  // Blocks hold their mean only: each 8 x 8 luminance block is flat on a flat chroma sample.
  EXPECT_EQ(Bytes(d.rgb.At(0, 0), d.rgb.At(0, 0) + 3), Bytes(d.rgb.At(7, 7), d.rgb.At(7, 7) + 3));
  EXPECT_FALSE(AllZero(d.rgb.pixels));
}

TEST(JpegProgressive, CoefficientsOfAnEarlierPictureDoNotShowThrough) {
  // The coefficient slot is kept from picture to picture: a piece that ends inside its DC
  // scan must not pick up, in the blocks it never reached, what an earlier picture left there.
  const Bytes earlier = Fixture("420_33x65_prog.jpg");
  const size_t sos = FindMarker(earlier, 0xDA);
  const size_t dcScan = sos + SegmentSize(earlier, sos);
  const size_t dcEnd =
      std::min(FindMarker(earlier, 0xC4, dcScan), FindMarker(earlier, 0xDA, dcScan));
  const size_t half = dcScan + (dcEnd - dcScan) / 2;
  const Bytes cut = Concat(Bytes(earlier.begin(), earlier.begin() + std::ptrdiff_t(half)),
                           {0xFF, 0xD9});
  BufferSlots slots;
  for (bool reference : {false, true}) {
    for (const Bytes* jpeg : {&earlier, &cut}) {
      auto decoder = std::make_unique<JpegDecoder>();
      decoder->useReferencePath = reference;
      ASSERT_EQ(DecodeJpeg(*decoder, slots, jpeg->data(), jpeg->size(), nullptr, 54),
                kJpegDecoded);
    }
    const uint8_t* picture = slots.GetSlot(SlotId::Conversion, 0);
    const Decoded fresh = Decode(cut, reference);
    EXPECT_TRUE(std::equal(fresh.block.begin(), fresh.block.end(), picture)) << reference;
  }
}

TEST(JpegProgressive, ScansTheFrameCannotHoldEndTheDecoding) {
  // A two-component DC scan made by jpegtran, and a scan naming a component the frame does not
  // have: the picture is what the scans before it built.
  const Bytes two = Fixture("prog_two_component_scan.jpg");
  Bytes unknown = Fixture("420_33x65_prog.jpg");
  const size_t second = FindMarker(unknown, 0xDA, FindMarker(unknown, 0xDA) + 2);
  unknown[second + 5] = 0x63;
  for (const Bytes& jpeg : {two, unknown}) {
    const Decoded d = DecodeBoth(jpeg);
    ASSERT_EQ(d.result, kJpegDecoded);
    EXPECT_EQ(d.block, Decode(FirstScanOnly(jpeg)).block);
  }
}

// A 1 x 1 grey progressive piece: a DC scan with difference 0, then refinement scans that
// each add 1 to the DC coefficient, then EOI. Quantisation 1 makes each step 1/8 of a level.
Bytes ManyScans(int refinements) {
  Bytes out = {0xFF, 0xD8};
  out = Concat(out, Segment(0xDB, Concat({0x00}, Bytes(64, 1))));
  out = Concat(out, Segment(0xC2, {8, 0, 1, 0, 1, 1, 1, 0x11, 0}));
  Bytes dcTable = {0x00, 1};  // one code of one bit: difference category 0
  dcTable.insert(dcTable.end(), 15, 0);
  dcTable.push_back(0);
  out = Concat(out, Segment(0xC4, dcTable));
  out = Concat(out, Segment(0xDA, {1, 1, 0x00, 0, 0, 0x00}));
  out.push_back(0x7F);  // code 0, then fill bits
  for (int i = 0; i < refinements; ++i) {
    out = Concat(out, Segment(0xDA, {1, 1, 0x00, 0, 0, 0x10}));
    out.push_back(0xFF);  // correction bit 1, then fill bits
    out.push_back(0x00);
  }
  return Concat(out, {0xFF, 0xD9});
}

TEST(JpegProgressive, ScanCountIsCapped) {
  const Decoded few = DecodeBoth(ManyScans(40));
  ASSERT_EQ(few.result, kJpegDecoded);
  EXPECT_EQ(few.scans, 41);
  EXPECT_EQ(few.rgb.At(0, 0)[0], 128 + 40 / 8);

  const Decoded capped = DecodeBoth(ManyScans(5000));
  ASSERT_EQ(capped.result, kJpegDecoded);
  EXPECT_EQ(capped.scans, kJpegMaxScans);
  // The scan that reaches the cap is not decoded.
  EXPECT_EQ(capped.block, Decode(ManyScans(kJpegMaxScans - 2)).block);
  EXPECT_NE(capped.block, Decode(ManyScans(kJpegMaxScans - 10)).block);
}

TEST(JpegProgressive, CoefficientsBeyondTheMemoryCapLeaveTheClearedPicture) {
  // 9500 x 9500 at 4:4:4: a 270 MB picture, but 540 MB of coefficients.
  Bytes jpeg = Fixture("444_1x1_prog.jpg");
  const size_t sof = FindMarker(jpeg, 0xC2);
  for (size_t i : {5, 7}) {
    jpeg[sof + i] = 9500 >> 8;
    jpeg[sof + i + 1] = 9500 & 0xFF;
  }
  auto decoder = std::make_unique<JpegDecoder>();
  BufferSlots slots;
  ASSERT_EQ(DecodeJpeg(*decoder, slots, jpeg.data(), jpeg.size(), nullptr, 54), kJpegDecoded);
  const PictureHeader h(decoder->picture);
  ASSERT_EQ(h.Width(), 9500);
  ASSERT_EQ(h.Height(), 9500);
  const uint8_t* pixels = h.Pixels();
  const size_t bytes = size_t(h.Stride()) * 9500;
  EXPECT_TRUE(std::all_of(pixels, pixels + bytes, [](uint8_t v) { return v == 0; }));
}

}  // namespace
}  // namespace lumio::test
