// PICT pictures: ImageMagick's and ppmtopict's pictures against ImageMagick's decoding, a
// QuickTime-compressed picture against djpeg, the opcode walk, every refusal of the parser,
// and PackBits data and bands that reach outside the picture.
#include "codecs/containers/pict.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/slots.h"
#include "containers_test_support.h"

namespace lumio::test {
namespace {

struct Decoded {
  int parse = -1;
  int result = -1;
  PictInfo info;
  Rgb rgb;
  Bytes block;
};

Decoded Decode(const Bytes& file) {
  Decoded d;
  d.parse = ParsePict(file.data(), file.size(), d.info);
  if (d.parse != kPictOk) return d;
  BufferSlots slots;
  auto decoder = std::make_unique<JpegDecoder>();
  d.result = DecodePict(slots, *decoder, file.data(), d.info);
  const uint8_t* picture = slots.GetSlot(SlotId::Picture, 0);
  d.rgb = RgbOf(picture);
  d.block.assign(picture, picture + PictureHeader(const_cast<uint8_t*>(picture)).TotalSize());
  return d;
}

TEST(Pict, PackBitsPicturesMatchImageMagickExactly) {
  struct Case {
    const char* name;
    int depth, width;
  };
  const Case cases[] = {
      {"im8_200", 8, 200},     {"im8_252", 8, 252},   {"im8_300_256", 8, 300},
      {"im8_300_16c", 8, 300}, {"pp8_252", 8, 252},   {"im8_5_unpacked", 8, 5},
      {"im8_250", 8, 250},     {"im8_251", 8, 251},   {"im32_50", 32, 50},
      {"im32_320", 32, 320},   {"im32_alpha_20", 32, 20},
  };
  for (const Case& c : cases) {
    const std::string stem = std::string("pict/") + c.name;
    const Decoded d = Decode(Fixture(stem + ".pct"));
    ASSERT_EQ(d.parse, kPictOk) << c.name;
    EXPECT_EQ(d.result, kPictPackBits) << c.name;
    EXPECT_EQ(d.info.depth, c.depth) << c.name;
    EXPECT_EQ(d.rgb.width, c.width) << c.name;
    EXPECT_EQ(d.rgb.pixels, Fixture(stem + ".rgb")) << c.name;
  }
}

TEST(Pict, EightBitPicturesKeepTheirColourTable) {
  // 16 entries: the palette holds them in order and black after them.
  const Decoded d = Decode(Fixture("pict/im8_300_16c.pct"));
  const PictureHeader h(const_cast<uint8_t*>(d.block.data()));
  EXPECT_EQ(h.BitsPerPixel(), 8);
  EXPECT_EQ(h.ColoursUsed(), 256u);
  EXPECT_EQ(h.PixelOffset(), 1078u);
  const uint8_t* palette = d.block.data() + 54;
  EXPECT_NE(palette[4 * 15] | palette[4 * 15 + 1] | palette[4 * 15 + 2], 0);
  for (int i = 16; i < 256; ++i) EXPECT_EQ(LoadLe32(palette + 4 * i), 0u) << i;
}

TEST(Pict, ACompressedPictureIsDecodedBandByBand) {
  const Rgb reference{64, 48, Fixture("pict/jpeg_band.rgb")};
  for (const char* name : {"pict/jpeg_band.pct", "pict/jpeg_band_noclip.pct"}) {
    const Decoded d = Decode(Fixture(name));
    ASSERT_EQ(d.parse, kPictOk) << name;
    EXPECT_EQ(d.result, kPictJpeg) << name;
    EXPECT_EQ(d.info.depth, 24);
    EXPECT_EQ(d.rgb.width, 64) << name;
    EXPECT_EQ(d.rgb.height, 48) << name;
    EXPECT_GE(Psnr(d.rgb, reference), 40.0) << name;
  }
}

// A compressed picture of two bands of 8 rows, the second one kBandStep bytes beyond the first
// band's data, each a JPEG of one colour, placed by translation.
Bytes Band(const Bytes& jpeg, int translation, int bottom, size_t extra = 0) {
  Bytes b;
  PutBe16(b, 0x8200);
  const size_t lengthAt = b.size();
  PutBe32(b, 0);
  b.resize(36, 0);
  PutBe16(b, static_cast<uint16_t>(translation));
  b.resize(62, 0);
  PutBe16(b, static_cast<uint16_t>(bottom));
  b.resize(118, 0);
  PutBe32(b, static_cast<uint32_t>(jpeg.size()));
  b.resize(160, 0);
  b.insert(b.end(), jpeg.begin(), jpeg.end());
  SetBe32(b, lengthAt, static_cast<uint32_t>(b.size() - 6));
  b.resize(b.size() + extra, 0);
  return b;
}

Bytes PictHeader(int width, int height) {
  Bytes b(512, 0);
  PutBe16(b, 0);
  PutBe16(b, 0);
  PutBe16(b, 0);
  PutBe16(b, static_cast<uint16_t>(height));
  PutBe16(b, static_cast<uint16_t>(width));
  PutBe16(b, 0x0011);
  PutBe16(b, 0x02FF);
  PutBe16(b, 0x0C00);
  PutBe16(b, 0xFFFE);
  b.resize(552, 0);
  return b;
}

// A clip region: rectangular, or with `lines` bytes of scan lines after its bounding box.
Bytes Clip(int width, int height, size_t lines = 0) {
  Bytes b;
  PutBe16(b, 0x0001);
  PutBe16(b, static_cast<uint16_t>(10 + lines));
  PutBe16(b, 0);
  PutBe16(b, 0);
  PutBe16(b, static_cast<uint16_t>(height));
  PutBe16(b, static_cast<uint16_t>(width));
  b.resize(b.size() + lines, 0x7F);
  return b;
}

// An 8 x 8 JPEG of one colour, cut from the fixture's stream settings: the fixture's band is a
// real cjpeg stream, so use its first band and place it as the tests need.
Bytes FixtureJpeg() {
  const Bytes file = Fixture("pict/jpeg_band.pct");
  const size_t op = 552 + 2 + 12;
  const uint32_t length = LoadBe32(&file[op + 118]);
  return Bytes(file.begin() + op + 160, file.begin() + op + 160 + length);
}

TEST(Pict, BandsArePlacedByTheirTranslationAndDroppedOutsideThePicture) {
  const Bytes jpeg = FixtureJpeg();  // 64 x 48
  const Rgb reference{64, 48, Fixture("pict/jpeg_band.rgb")};
  struct Case {
    const char* what;
    int height, translation, bottom;
    int firstRow;  // where the band's top row lands; -1: nowhere
  };
  const Case cases[] = {
      {"translated down", 100, 52, 48, 52},
      {"at the top", 60, 0, 48, 0},
      {"bottom below the picture", 60, 20, 48, -1},
      {"top above the picture", 60, -10, 48, -1},
  };
  for (const Case& c : cases) {
    Bytes file = PictHeader(64, c.height);
    const Bytes clip = Clip(64, c.height);
    file.insert(file.end(), clip.begin(), clip.end());
    const Bytes band = Band(jpeg, c.translation, c.bottom);
    file.insert(file.end(), band.begin(), band.end());
    const Decoded d = Decode(file);
    ASSERT_EQ(d.parse, kPictOk) << c.what;
    ASSERT_EQ(d.result, kPictJpeg) << c.what;
    ASSERT_EQ(d.rgb.height, c.height) << c.what;
    for (int y = 0; y < c.height; ++y) {
      const bool inBand = c.firstRow >= 0 && y >= c.firstRow && y < c.firstRow + 48;
      const uint8_t* p = d.rgb.At(5, y);
      if (inBand) {
        const uint8_t* r = reference.At(5, y - c.firstRow);
        EXPECT_NEAR(p[0], r[0], 12) << c.what << " row " << y;
      } else {
        EXPECT_EQ(p[0] | p[1] | p[2], 0) << c.what << " row " << y;  // rows no band covers
      }
    }
  }
}

// A band of another width than the picture is refused, even where its bytes would fit: a
// 64 x 48 band in a 32 x 96 picture would run each of its rows over two picture rows.
TEST(Pict, BandsOfAnotherWidthAreRefused) {
  for (const auto& [width, height] : {std::pair{32, 96}, std::pair{128, 48}}) {
    Bytes file = PictHeader(width, height);
    const Bytes clip = Clip(width, height);
    file.insert(file.end(), clip.begin(), clip.end());
    const Bytes band = Band(FixtureJpeg(), height - 48, 48);
    file.insert(file.end(), band.begin(), band.end());
    const Decoded d = Decode(file);
    ASSERT_EQ(d.result, kPictJpeg);
    EXPECT_EQ(d.rgb.pixels, Bytes(d.rgb.pixels.size(), 0)) << width << " x " << height;
  }
}

TEST(Pict, TheNextBandLies532BytesBeyondABandsData) {
  const Bytes jpeg = FixtureJpeg();
  Bytes file = PictHeader(64, 96);
  const Bytes clip = Clip(64, 96);
  file.insert(file.end(), clip.begin(), clip.end());
  const Bytes first = Band(jpeg, 0, 48, 532 - 6);
  const Bytes second = Band(jpeg, 48, 48);
  file.insert(file.end(), first.begin(), first.end());
  file.insert(file.end(), second.begin(), second.end());
  const Decoded d = Decode(file);
  ASSERT_EQ(d.result, kPictJpeg);
  const Rgb reference{64, 48, Fixture("pict/jpeg_band.rgb")};
  EXPECT_NEAR(d.rgb.At(7, 10)[1], reference.At(7, 10)[1], 12);
  EXPECT_NEAR(d.rgb.At(7, 58)[1], reference.At(7, 10)[1], 12);
}

// A PackBitsRect or DirectBitsRect opcode with the given pixel map, rows from the usual offset.
Bytes PixelMap(uint16_t opcode, int depth, int width, int height, uint16_t rowBytes,
               const Bytes& rows, int colourEntries = 1) {
  Bytes b;
  PutBe16(b, opcode);
  if (opcode == 0x009A) PutBe32(b, 0xFF);
  PutBe16(b, 0x8000 | rowBytes);
  for (int v : {0, 0, height, width}) PutBe16(b, static_cast<uint16_t>(v));
  const size_t mapStart = opcode == 0x009A ? 6 : 2;
  b.resize(34, 0);
  PutBe16(b, static_cast<uint16_t>(depth));
  b.resize(mapStart + 46, 0);
  if (opcode == 0x0098) {
    b.resize(54, 0);
    PutBe16(b, static_cast<uint16_t>(colourEntries - 1));
    for (int i = 0; i < colourEntries; ++i) {
      PutBe16(b, static_cast<uint16_t>(i));
      for (int c = 0; c < 3; ++c) PutBe16(b, static_cast<uint16_t>((i * 40 + c * 10) << 8));
    }
  }
  b.resize(b.size() + 18, 0);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

Bytes PictWith(const Bytes& opcodes) {
  Bytes file = PictHeader(8, 8);
  file.insert(file.end(), opcodes.begin(), opcodes.end());
  PutBe16(file, 0x00FF);
  return file;
}

TEST(Pict, SixteenBitPixelsAndTheRowByteRule) {
  // 16 bits, width 2 (row bytes 4 < 8): unpacked rows of big-endian pixels.
  const Decoded unpacked =
      Decode(PictWith(PixelMap(0x009A, 16, 2, 1, 4, {0x7F, 0xFF, 0x7C, 0x00})));
  ASSERT_EQ(unpacked.parse, kPictOk);
  EXPECT_EQ(unpacked.rgb.pixels, (Bytes{248, 248, 248, 248, 0, 0}));
  // Width 126 at 16 bits: row bytes 252 > 250, so the count takes two bytes (0, 3); flag
  // 0x83 repeats the green pixel 126 times. Counted by the width, one byte (0) would leave the
  // row empty.
  const Decoded wide =
      Decode(PictWith(PixelMap(0x009A, 16, 126, 1, 252, {0, 3, 0x83, 0x03, 0xE0})));
  ASSERT_EQ(wide.parse, kPictOk);
  for (int x : {0, 125}) {
    EXPECT_EQ(wide.rgb.At(x, 0)[1], 248) << x;
    EXPECT_EQ(wide.rgb.At(x, 0)[0], 0) << x;
  }
  // Flag 0x80 repeats 129 times: the three past the row's end are dropped.
  const Decoded repeat =
      Decode(PictWith(PixelMap(0x009A, 16, 126, 1, 252, {0, 3, 0x80, 0x03, 0xE0})));
  EXPECT_EQ(repeat.rgb.At(125, 0)[1], 248);
}

TEST(Pict, PackBitsRunsPastARowOrTheLastRowAreDropped) {
  // 8 bits, width 10 (row bytes 10): one-byte counts. Row 1 repeats 40 times, row 2 has 20
  // literals; a third row is past the picture's two rows.
  const Bytes rows = {2, 0xD9, 1, 2, 0xD9, 1, 3, 0x13, 1, 1, 1, 2, 0xD9, 1};
  const Decoded d = Decode(PictWith(PixelMap(0x0098, 8, 10, 2, 10, rows, 2)));
  ASSERT_EQ(d.parse, kPictOk);
  const uint8_t* indices = d.block.data() + 1078;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(indices[12 + x], 1) << x;  // top row, stored second
  EXPECT_EQ(indices[0], 1);
  EXPECT_EQ(indices[1], 1);
  // Palette entry 1 from the high bytes of its 16-bit red 40, green 50 and blue 60 (times 256).
  const uint8_t* entry = d.block.data() + 54 + 4;
  EXPECT_EQ(entry[0], 60);
  EXPECT_EQ(entry[1], 50);
  EXPECT_EQ(entry[2], 40);
}

TEST(Pict, UnpackedRowsOfNoBytesEndTheUnpacking) {
  // Row bytes 0 at 32 bits: no row ever completes its planes; the picture stays black.
  for (int depth : {8, 16, 32}) {
    const uint16_t op = depth == 8 ? 0x0098 : 0x009A;
    const Decoded d = Decode(PictWith(PixelMap(op, depth, 3, 2, 0, Bytes(64, 0x7F))));
    ASSERT_EQ(d.parse, kPictOk) << depth;
    // Index 0 at 8 bits: the builder's colour entry 0 is red 0, green 10, blue 20.
    Bytes expected(18, 0);
    for (size_t i = 0; depth == 8 && i < 18; i += 3) expected[i + 1] = 10, expected[i + 2] = 20;
    EXPECT_EQ(d.rgb.pixels, expected) << depth;
  }
}

TEST(Pict, TwentyFourBitPixelMapsAreBlack) {
  const Decoded d = Decode(PictWith(PixelMap(0x009A, 24, 4, 2, 12, Bytes(40, 0x7F))));
  ASSERT_EQ(d.parse, kPictOk);
  EXPECT_EQ(d.result, kPictPackBits);
  EXPECT_EQ(d.rgb.pixels, Bytes(24, 0));
}

TEST(Pict, TheOpcodeWalk) {
  const Bytes map = PixelMap(0x0098, 8, 3, 2, 3, {1, 2, 3, 4, 5, 6});
  auto with = [&](Bytes before) {
    before.insert(before.end(), map.begin(), map.end());
    return PictWith(before);
  };
  Bytes comment = {0x00, 0xA1, 0, 100, 0, 4, 'a', 'b', 'c', 'd'};
  // The long comment is followed directly by the picture opcode.
  PictInfo info;
  Bytes file = with(comment);
  EXPECT_EQ(ParsePict(file.data(), file.size(), info), kPictOk);
  EXPECT_EQ(info.offset, 552u + comment.size());
  EXPECT_EQ(info.width, 3);
  // DefHilite, comment and clip region, twice over.
  Bytes all = {0x00, 0x1E};
  all.insert(all.end(), comment.begin(), comment.end());
  const Bytes clip = Clip(50, 40);
  all.insert(all.end(), clip.begin(), clip.end());
  all.insert(all.end(), all.begin(), all.end());
  file = with(all);
  EXPECT_EQ(ParsePict(file.data(), file.size(), info), kPictOk);
  EXPECT_EQ(info.offset, 552u + all.size());
  EXPECT_EQ(info.remaining, file.size() - info.offset);
  EXPECT_EQ(info.height, 2);  // the opcode's bounds replace the clip region's
  // A region that is no rectangle is passed over by its own size; a size below 10 counts 10.
  for (const size_t lines : {size_t{18}, size_t{0}}) {
    Bytes region = Clip(50, 40, lines);
    if (lines == 0) SetBe16(region, 2, 4);
    file = with(region);
    EXPECT_EQ(ParsePict(file.data(), file.size(), info), kPictOk) << lines;
    EXPECT_EQ(info.offset, 552u + region.size()) << lines;
  }
}

TEST(Pict, EveryRefusalOfTheParser) {
  const Bytes good = Fixture("pict/im8_200.pct");
  struct Case {
    const char* what;
    int expected;
    Bytes file;
  };
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes b = good;
    for (uint8_t v : bytes) b.at(at++) = v;
    return b;
  };
  const size_t op = 552 + 12;
  const Case cases[] = {
      {"accepted", kPictOk, good},
      {"no header opcode", kPictNoHeaderOpcode, patched(526, {0x0C, 0x01})},
      {"too short for a header", kPictNoHeaderOpcode, Bytes(good.begin(), good.begin() + 527)},
      {"version 0x0003", kPictBadVersion, patched(528, {0x00, 0x03})},
      {"version 0x0001", kPictOk, patched(528, {0x00, 0x01})},
      {"a line opcode", kPictNoPixelMap, patched(op, {0x00, 0x20})},
      {"cut before the opcode", kPictNoPixelMap, Bytes(good.begin(), good.begin() + op + 1)},
      {"depth 4", kPictBadDepth, patched(op + 34, {0x00, 0x04})},
      {"empty bounds", kPictBadSize, patched(op + 8, {0x00, 0x00})},
      {"bounds upside down", kPictBadSize, patched(op + 8, {0xFF, 0xF0})},
  };
  for (const Case& c : cases) {
    PictInfo info;
    EXPECT_EQ(ParsePict(c.file.data(), c.file.size(), info), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace lumio::test
