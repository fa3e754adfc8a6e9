// The stream around the scans: the start search, the header walk and its refusals, stacked
// pieces and decoding into a caller's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/picture.h"
#include "codecs/jpeg/jpeg_markers.h"
#include "jpeg_test_support.h"

namespace lumio::test {
namespace {

// The prefix is spaces, so the only start marker is the file's own, at offset c.prefix. Offsets 2
// and 128 are found; 3 and 129 are odd, and 130 is even but past the last offset searched.
TEST(JpegStream, StartIsSearchedAtEvenOffsetsUpTo128) {
  const Bytes jpeg = Fixture("420_17x9_base.jpg");
  const Decoded plain = Decode(jpeg);
  // Decode leaves block empty on failure, so without this check the later block comparisons could
  // match two failures.
  ASSERT_EQ(plain.result, kJpegDecoded);
  struct Case {
    size_t prefix;
    int result;
  };
  for (const Case c : {Case{2, kJpegDecoded}, Case{128, kJpegDecoded}, Case{3, kJpegNoStart},
                       Case{129, kJpegNoStart}, Case{130, kJpegNoStart}}) {
    const Decoded d = Decode(Concat(Bytes(c.prefix, 0x20), jpeg));
    EXPECT_EQ(d.result, c.result) << "prefix " << c.prefix;
    if (c.result == kJpegDecoded) {
      EXPECT_EQ(d.block, plain.block);
    }
  }
  EXPECT_EQ(Decode(Bytes{}).result, kJpegNoStart);
  EXPECT_EQ(Decode(Bytes{0xFF}).result, kJpegNoStart);
  // A lone start marker is found, so the failure comes from the header walk and gives a different
  // code from the two inputs above.
  EXPECT_EQ(Decode(Bytes{0xFF, 0xD8}).result, kJpegRefused);
}

// Each case breaks one thing in a stream or uses a fixture of an unsupported kind, so a refusal
// points to that one cause.
TEST(JpegStream, UnsupportedStreamsAreRefused) {
  const Bytes jpeg = Fixture("444_17x9_base.jpg");
  Bytes lossless = jpeg;
  // The byte after 0xFF is the marker code. Changing C0 to C3 keeps the segment's length and
  // payload valid, so only the frame type differs.
  lossless[FindMarker(lossless, 0xC0) + 1] = 0xC3;
  // The end marker goes right in front of the scan header: all tables and the scan are still
  // present, but the walk meets the end first.
  Bytes afterEnd = Insert(jpeg, FindMarker(jpeg, 0xDA), {0xFF, 0xD9});
  Bytes noScan(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(FindMarker(jpeg, 0xDA)));
  struct Case {
    const char* what;
    Bytes data;
  };
  const Case cases[] = {
      {"lossless frame", lossless},
      {"arithmetic coding", Fixture("refused_arithmetic.jpg")},
      {"four components", Fixture("refused_cmyk.jpg")},
      {"scan after the end marker", afterEnd},
      {"no quantisation tables", RemoveSegments(jpeg, 0xDB)},
      {"no Huffman tables", RemoveSegments(jpeg, 0xC4)},
      {"no frame header", RemoveSegments(jpeg, 0xC0)},
      {"data ends before a scan", noScan},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.data).result, kJpegRefused) << c.what;
}

TEST(JpegStream, SamplingLayoutsOutsideTheGeneralRuleAndOtherPrecisionsAreRefused) {
  // A 12-bit frame, then the sampling bytes of a 4:4:4 file changed by hand: factors of 0 or
  // above 4, factors that do not divide the largest ones, and more than ten blocks an MCU.
  struct Case {
    std::string what;
    Bytes data;
  };
  std::vector<Case> cases = {{"12-bit samples", Fixture("refused_precision_12.jpg")}};
  const Bytes jpeg = Fixture("444_17x9_base.jpg");
  const size_t sof = FindMarker(jpeg, 0xC0);
  auto patched = [&](uint8_t luma, uint8_t blue, uint8_t red) {
    Bytes b = jpeg;
    // Counted from the marker: 2 bytes marker, 2 length, 1 precision, 2 height, 2 width, 1
    // component count, then 3 bytes a component (id, factors, table). The factors are therefore at
    // 11, 14 and 17.
    b[sof + 11] = luma;
    b[sof + 14] = blue;
    b[sof + 17] = red;
    return b;
  };
  struct Factors {
    uint8_t luma, blue, red;
  };
  // In order: a vertical and a horizontal factor of 0, both 0 in a chroma component, 5 across, 5
  // down, 2 not dividing 3 across, 2 not dividing 3 down, then too many blocks: 16+1+1 = 18, 4+4+4
  // = 12 and 8+2+1 = 11. The last is the smallest count above ten.
  for (const Factors p : {Factors{0x10, 0x11, 0x11}, Factors{0x02, 0x11, 0x11},
                          Factors{0x11, 0x00, 0x11}, Factors{0x51, 0x11, 0x11},
                          Factors{0x15, 0x11, 0x11}, Factors{0x31, 0x21, 0x11},
                          Factors{0x13, 0x11, 0x12}, Factors{0x44, 0x11, 0x11},
                          Factors{0x22, 0x22, 0x22}, Factors{0x42, 0x21, 0x11}}) {
    char what[40];
    std::snprintf(what, sizeof what, "sampled %02X %02X %02X", p.luma, p.blue, p.red);
    cases.push_back({what, patched(p.luma, p.blue, p.red)});
  }
  Bytes grey = Fixture("grey_17x9_base.jpg");
  // One component has its factors checked too, although its scan would hold one block per MCU
  // whatever they say.
  grey[FindMarker(grey, 0xC0) + 11] = 0x50;
  cases.push_back({"one component sampled 5x0", grey});
  for (const Case& c : cases) {
    auto decoder = std::make_unique<JpegDecoder>();
    // ReadJpegHeaders is called directly because DecodeJpeg reports only kJpegRefused, which would
    // not show that the layout was the reason. The walk begins after the two-byte start marker,
    // which the start search would otherwise have passed.
    decoder->position = c.data.data() + 2;
    decoder->end = c.data.data() + c.data.size();
    EXPECT_EQ(ReadJpegHeaders(*decoder), kJpegBadLayout) << c.what;
    // Nothing is written: the slots stay empty.
    BufferSlots slots;
    // A new record keeps state from the direct header walk out of the full decode.
    decoder = std::make_unique<JpegDecoder>();
    EXPECT_EQ(DecodeJpeg(*decoder, slots, c.data.data(), c.data.size(), nullptr, 54),
              kJpegRefused)
        << c.what;
    EXPECT_EQ(slots.GetSlot(SlotId::Conversion, 0), nullptr) << c.what;
  }
}

TEST(JpegStream, ApplicationSegmentsAndCommentsAreSkipped) {
  const Bytes jpeg = Fixture("422_33x65_base.jpg");
  // The payloads hold bytes that look like marker parts (D9 here, 0xFF below), so the walk has to
  // step over them by the segment length. Each later insertion searches again, since the previous
  // one moved the offsets.
  Bytes extra = Insert(jpeg, 2, Segment(0xE1, Bytes(40, 0xD9)));
  extra = Insert(extra, FindMarker(extra, 0xC0), Segment(0xFE, {'h', 'i'}));
  extra = Insert(extra, FindMarker(extra, 0xDA), Segment(0xEF, Bytes(3, 0xFF)));
  const Decoded d = Decode(extra);
  ASSERT_EQ(d.result, kJpegDecoded);
  EXPECT_EQ(d.block, Decode(jpeg).block);
}

TEST(JpegStream, FramesTooLargeForAPictureAreRefused) {
  Bytes jpeg = Fixture("grey_1x1_base.jpg");
  const size_t sof = FindMarker(jpeg, 0xC0);
  // Offsets 5 and 6 are the height, 7 and 8 the width, both big-endian. At three bytes a pixel
  // this needs about 12.9 GB, more than 32 bits can count.
  for (size_t i : {5, 6, 7, 8}) jpeg[sof + i] = 0xFF;  // 65535 x 65535
  EXPECT_EQ(Decode(jpeg).result, kJpegRefused);
  jpeg[sof + 5] = 0;
  // The width stays 65535, so only the zero height is new here.
  jpeg[sof + 6] = 0;  // height 0
  EXPECT_EQ(Decode(jpeg).result, kJpegRefused);
}

TEST(JpegStream, StackedPiecesOfOneWidthMakeOneTallPicture) {
  const Bytes first = Fixture("420_33x65_base.jpg");
  // The pieces differ in component count and in coding (baseline, then progressive); only the
  // width has to agree for stacking.
  const Bytes second = Fixture("grey_33x65_prog.jpg");
  const Decoded a = Decode(first);
  const Decoded b = Decode(second);
  const Decoded both = DecodeBoth(Concat(first, second));
  ASSERT_EQ(both.result, kJpegDecoded);
  EXPECT_EQ(both.pieces, 2);
  ASSERT_EQ(both.rgb.width, 33);
  ASSERT_EQ(both.rgb.height, 130);
  // Rows counts from the top, so the first piece in the data is the upper one: rows 0 to 64, with
  // the second in 65 to 129.
  EXPECT_EQ(Rows(both.rgb, 0, 65), a.rgb.pixels);
  EXPECT_EQ(Rows(both.rgb, 65, 130), b.rgb.pixels);

  const Decoded three = DecodeBoth(Concat(Concat(first, second), first));
  EXPECT_EQ(three.pieces, 3);
  ASSERT_EQ(three.rgb.height, 195);
  EXPECT_EQ(Rows(three.rgb, 130, 195), a.rgb.pixels);
}

TEST(JpegStream, StackedPieceOfAnotherWidthIsIgnored) {
  const Bytes first = Fixture("420_33x65_base.jpg");
  const Decoded d = DecodeBoth(Concat(first, Fixture("420_17x9_base.jpg")));
  ASSERT_EQ(d.result, kJpegDecoded);
  EXPECT_EQ(d.pieces, 1);
  // The block includes the headers, so this also shows that the ignored piece did not change the
  // recorded height.
  EXPECT_EQ(d.block, Decode(first).block);
}

// The finished picture is in the Conversion slot after an odd number of pieces and in the Picture
// slot after an even number. Code that reads the slots directly depends on this.
TEST(JpegStream, PictureSlotsAlternateWithThePieceCount) {
  const Bytes piece = Fixture("444_17x9_base.jpg");
  BufferSlots slots;
  auto decoder = std::make_unique<JpegDecoder>();
  const Bytes two = Concat(piece, piece);
  ASSERT_EQ(DecodeJpeg(*decoder, slots, two.data(), two.size(), nullptr, 54), kJpegDecoded);
  EXPECT_EQ(decoder->pieceCount, 2);
  EXPECT_EQ(decoder->picture, slots.GetSlot(SlotId::Picture, 0));
  // The slots are kept while the record is new: the slot follows the count of this call, not what
  // the previous call left behind.
  decoder = std::make_unique<JpegDecoder>();
  ASSERT_EQ(DecodeJpeg(*decoder, slots, piece.data(), piece.size(), nullptr, 54), kJpegDecoded);
  EXPECT_EQ(decoder->pieceCount, 1);
  EXPECT_EQ(decoder->picture, slots.GetSlot(SlotId::Conversion, 0));
}

TEST(JpegStream, StackedPiecesBeyondWhatTheirHeadersAnnounceStillStack) {
  // The second piece holds a stuffed 0xFF whose skipped byte is made D9: its decoding is
  // unchanged, but a look for the piece's end stops there and finds no further piece. The
  // pieces after it are stacked all the same, and the slots alternate as always.
  const Bytes piece = Fixture("444_33x65_base.jpg");
  const Decoded single = Decode(piece);
  const size_t scan = FindMarker(piece, 0xDA);
  Bytes altered;
  // Tries each stuffed 0xFF 0x00 pair of the scan in turn and keeps the first whose change leaves
  // the decoded picture identical. FindMarker returns the size when none is left, which ends the
  // loop.
  for (size_t i = FindMarker(piece, 0x00, scan); i < piece.size();
       i = FindMarker(piece, 0x00, i + 1)) {
    Bytes candidate = piece;
    candidate[i + 1] = 0xD9;
    if (Decode(candidate).block == single.block) {
      altered = candidate;
      break;
    }
  }
  // An empty result would mean that no pair qualified, and the stacks below would not test the
  // case.
  ASSERT_FALSE(altered.empty());
  // 3 and 4 pieces end in different slots, so both parities are covered. The altered piece is
  // always second, with ordinary ones after it.
  for (int count : {3, 4}) {
    Bytes data = Concat(piece, altered);
    for (int i = 2; i < count; ++i) data = Concat(data, piece);
    auto decoder = std::make_unique<JpegDecoder>();
    BufferSlots slots;
    ASSERT_EQ(DecodeJpeg(*decoder, slots, data.data(), data.size(), nullptr, 54), kJpegDecoded);
    EXPECT_EQ(decoder->pieceCount, count);
    const SlotId slot = count % 2 == 1 ? SlotId::Conversion : SlotId::Picture;
    EXPECT_EQ(decoder->picture, slots.GetSlot(slot, 0));
    const Rgb rgb = RgbOfPicture(decoder->picture);
    ASSERT_EQ(rgb.height, 65 * count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(Rows(rgb, 65 * i, 65 * (i + 1)), single.rgb.pixels) << "piece " << i;
    }
  }
}

TEST(JpegStream, ManyStackedPiecesStopAtTheCap) {
  // 100 and 200 greyscale pieces of 65535 x 16 with two bytes of scan each: 16 black rows a
  // piece, until the picture would pass kMaxPictureBytes after 170 pieces.
  for (const auto& [name, pieces] :
       {std::pair{"malformed/stacked_pieces_100_grey_65535x16.jpg", 100},
        std::pair{"malformed/stacked_pieces_200_grey_65535x16.jpg", 170}}) {
    const Bytes data = Fixture(name);
    auto decoder = std::make_unique<JpegDecoder>();
    BufferSlots slots;
    ASSERT_EQ(DecodeJpeg(*decoder, slots, data.data(), data.size(), nullptr, 54), kJpegDecoded);
    // A row is 65535 x 3 = 196605 bytes, padded to 196608, so a piece takes 3 MiB of pixels. 170
    // pieces take 510 MiB; the next would make 513 MiB. Reaching the cap still counts as decoded,
    // and the remaining pieces are left out.
    EXPECT_EQ(decoder->pieceCount, pieces) << name;
    const PictureHeader h(decoder->picture);
    EXPECT_EQ(h.Width(), 65535) << name;
    EXPECT_EQ(h.Height(), 16 * pieces) << name;
    // Both expected counts are even, hence the Picture slot.
    EXPECT_EQ(decoder->picture, slots.GetSlot(SlotId::Picture, 0)) << name;
  }
}

TEST(JpegStream, CallersPictureGetsItsHeadersAndThePieceAtThePixelOffset) {
  const Bytes jpeg = Fixture("420_17x9_base.jpg");
  const Decoded own = Decode(jpeg);
  const auto outer = PlanPicture(20, 30, 24);
  ASSERT_TRUE(outer);
  // The piece is laid down with its own stride, 17 x 3 = 51 padded to 52, and not with that of the
  // 20-pixel-wide target.
  const uint32_t pieceBytes = 52 * 9;  // stride of 17 pixels, 9 rows
  // This is the largest offset that fits: the piece's last byte is the target's last byte.
  const uint32_t offset = outer->totalBytes - pieceBytes;
  // The 0xAA fill makes stray writes visible when the bytes before the offset are checked below.
  Bytes target(outer->totalBytes, 0xAA);
  WritePictureHeaders(target.data(), *outer, 20, 30, 24);
  auto decoder = std::make_unique<JpegDecoder>();
  BufferSlots slots;
  ASSERT_EQ(DecodeJpeg(*decoder, slots, jpeg.data(), jpeg.size(), target.data(), offset),
            kJpegDecoded);
  EXPECT_EQ(decoder->pieceCount, 1);
  const PictureHeader h(target.data());
  // The headers still describe the caller's 20 x 30 picture, not the 17 x 9 piece.
  EXPECT_EQ(h.Width(), 20);
  EXPECT_EQ(h.Height(), 30);
  EXPECT_EQ(h.PixelOffset(), 54u);
  EXPECT_EQ(h.TotalSize(), outer->totalBytes);
  // Skipping the 54 header bytes of the separately decoded picture leaves its pixel rows, which
  // must appear unchanged at the offset.
  EXPECT_EQ(0, std::memcmp(target.data() + offset, own.block.data() + 54, pieceBytes));
  EXPECT_TRUE(std::all_of(target.begin() + 54, target.begin() + offset,
                          [](uint8_t v) { return v == 0xAA; }));

  // One byte further would pass the end of the block: refused, nothing written.
  Bytes untouched(outer->totalBytes, 0xAA);
  WritePictureHeaders(untouched.data(), *outer, 20, 30, 24);
  // The copy is taken after the headers are written, so the final comparison covers them as well
  // as the pixels.
  const Bytes before = untouched;
  decoder = std::make_unique<JpegDecoder>();
  EXPECT_EQ(DecodeJpeg(*decoder, slots, jpeg.data(), jpeg.size(), untouched.data(), offset + 1),
            kJpegRefused);
  EXPECT_EQ(untouched, before);
}

}  // namespace
}  // namespace lumio::test
