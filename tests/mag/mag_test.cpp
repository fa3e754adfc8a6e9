// MAG files assembled by hand (tests/mag/mag_file_writer.h), loaded through LoadMag from an
// in-memory file; every expected picture below is worked out from the file's parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/picture.h"
#include "codecs/still/mag.h"
#include "mag_file_writer.h"

namespace lumio::test {
namespace {

class MagTest : public ::testing::Test {
 protected:
  int Load(const std::vector<uint8_t>& bytes, size_t readLimit = SIZE_MAX) {
    MemoryFile file(bytes, readLimit);
    return LoadMag(slots_, file);
  }
  int Load(const MagParts& parts) { return Load(WriteMag(parts)); }
  PictureHeader Picture() { return PictureHeader(slots_.GetSlot(SlotId::Picture, 0)); }
  // Line y counted from the top, its stride bytes.
  std::vector<uint8_t> Line(int y) {
    const PictureHeader p = Picture();
    const uint8_t* row = p.RowFromTop(y);
    return std::vector<uint8_t>(row, row + p.Stride());
  }

  BufferSlots slots_;
};

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t at, size_t n) {
  return std::vector<uint8_t>(v.begin() + static_cast<long>(at),
                              v.begin() + static_cast<long>(at + n));
}
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MagTest, A640By400PictureUsesEightyFlagBytesTenFlagABytesAndCarriedFlagsPerLine) {
  MagParts parts;
  parts.xEnd = 639;
  parts.yEnd = 399;
  parts.palette = MagPalette(16);
  // Line 0: no flag changes, 160 units of pixel data. Line 1: only the last of the ten flag A
  // bytes has its last bit set, so flag byte 79 becomes 0x44 (units 158 and 159 copy the unit
  // above). Lines 2 to 399 change nothing and keep that flag byte.
  parts.flagA.assign(4000, 0);
  parts.flagA[19] = 0x01;
  parts.flagB = {0x44};
  parts.pixels = Pattern(320 + 399 * 316);
  ASSERT_EQ(Load(parts), kMagOk);

  const PictureHeader p = Picture();
  EXPECT_EQ(p.Width(), 640);
  EXPECT_EQ(p.Height(), 400);
  EXPECT_EQ(p.BitsPerPixel(), 4);
  EXPECT_EQ(p.PixelOffset(), 118u);
  EXPECT_EQ(p.TotalSize(), 118u + 320u * 400u);
  const std::vector<uint8_t> line0 = Slice(parts.pixels, 0, 320);
  EXPECT_EQ(Line(0), line0);
  for (int y = 1; y < 400; ++y) {
    ASSERT_EQ(Line(y), Join(Slice(parts.pixels, 320 + (y - 1) * 316u, 316), Slice(line0, 316, 4)))
        << "line " << y;
  }
  for (int i = 0; i < 16; ++i) {  // green, red, blue in the file; blue, green, red, 0 here
    EXPECT_EQ(p.Palette()[4 * i], 255 - i);
    EXPECT_EQ(p.Palette()[4 * i + 1], i);
    EXPECT_EQ(p.Palette()[4 * i + 2], i + 1);
    EXPECT_EQ(p.Palette()[4 * i + 3], 0);
  }
}

TEST_F(MagTest, A96WideLineTakesTwoFlagABytesAndSkipsTheirLastFourBits) {
  MagParts parts;
  parts.xEnd = 95;
  parts.yEnd = 1;
  parts.palette = MagPalette(16);
  // Twelve flag bytes a line. The low four bits of line 0's second flag A byte are not used;
  // line 1 starts afresh and changes flag byte 0 to 0x01: unit 0 new data, unit 1 a copy of it.
  parts.flagA = {0x00, 0x0F, 0x80, 0x00};
  parts.flagB = {0x01};
  parts.pixels = Pattern(48 + 46);
  ASSERT_EQ(Load(parts), kMagOk);
  EXPECT_EQ(Line(0), Slice(parts.pixels, 0, 48));
  EXPECT_EQ(Line(1), Join(Join(Slice(parts.pixels, 48, 2), Slice(parts.pixels, 48, 2)),
                          Slice(parts.pixels, 50, 44)));
}

TEST_F(MagTest, WidthIsRoundedToWholeGroupsOfEightPixels) {
  struct Case {
    uint8_t mode;
    uint16_t xStart, xEnd;
    int width;
  };
  for (const Case& c : {Case{0, 0, 639, 640}, Case{0, 0, 635, 640}, Case{0, 0, 631, 632},
                        Case{0, 8, 15, 8}, Case{0, 3, 12, 16}, Case{0x80, 0, 5, 8}}) {
    SCOPED_TRACE(c.xEnd);
    MagParts parts;
    parts.mode = c.mode;
    parts.xStart = c.xStart;
    parts.xEnd = c.xEnd;
    const int bits = (c.mode & 0x80) ? 8 : 4;
    parts.palette = MagPalette(1 << bits);
    const size_t lineBytes = static_cast<size_t>(c.width * bits / 8);
    parts.flagA.assign((lineBytes / 4 + 7) / 8, 0);
    parts.pixels = Pattern(lineBytes);
    ASSERT_EQ(Load(parts), kMagOk);
    EXPECT_EQ(Picture().Width(), c.width);
    EXPECT_EQ(Picture().BitsPerPixel(), bits);
    EXPECT_EQ(Line(0), parts.pixels);
  }
}

TEST_F(MagTest, TwoHundredLineModeShowsEveryDecodedLineTwice) {
  MagParts parts;
  parts.mode = 0x81;
  parts.xEnd = 7;
  parts.yEnd = 199;
  parts.palette = MagPalette(256);
  parts.flagA.assign(200, 0);
  parts.pixels = Pattern(1600);
  ASSERT_EQ(Load(parts), kMagOk);
  const PictureHeader p = Picture();
  EXPECT_EQ(p.Height(), 400);
  EXPECT_EQ(p.BitsPerPixel(), 8);
  EXPECT_EQ(p.PixelOffset(), 1078u);
  for (int k = 0; k < 200; ++k) {
    ASSERT_EQ(Line(2 * k), Slice(parts.pixels, 8u * k, 8)) << k;
    ASSERT_EQ(Line(2 * k + 1), Slice(parts.pixels, 8u * k, 8)) << k;
  }
  EXPECT_EQ(p.Palette()[4 * 200], 55);
  EXPECT_EQ(p.Palette()[4 * 200 + 1], 200);
  EXPECT_EQ(p.Palette()[4 * 200 + 2], 201);
}

TEST_F(MagTest, EachNibbleCopiesTheUnitItsVectorNamesAndVectorsOutsideThePictureGiveZero) {
  // Width 64 at 16 colours: 16 units a line. The last line's flags are nibbles 1 to 15 for
  // units 0 to 14 and 0 for unit 15.
  struct Vector {
    int left, up;
  };
  const Vector vectors[16] = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
                              {2, 2}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}, {0, 16}};
  for (const int lines : {18, 1}) {
    SCOPED_TRACE(lines);
    MagParts parts;
    parts.xEnd = 63;
    parts.yEnd = static_cast<uint16_t>(lines - 1);
    parts.palette = MagPalette(16);
    parts.flagA.assign(static_cast<size_t>(lines), 0);
    parts.flagA.back() = 0xFF;
    parts.flagB = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    parts.pixels = Pattern(32u * (lines - 1) + 2);
    ASSERT_EQ(Load(parts), kMagOk);

    std::vector<std::vector<uint8_t>> expected;
    for (int y = 0; y + 1 < lines; ++y) expected.push_back(Slice(parts.pixels, 32u * y, 32));
    std::vector<uint8_t> last(32, 0);
    const int y = lines - 1;
    for (int u = 0; u < 15; ++u) {
      const Vector v = vectors[u + 1];
      if (u < v.left || y < v.up) continue;
      const std::vector<uint8_t>& source = v.up == 0 ? last : expected[y - v.up];
      last[2 * u] = source[2 * (u - v.left)];
      last[2 * u + 1] = source[2 * (u - v.left) + 1];
    }
    last[30] = parts.pixels[32u * y];
    last[31] = parts.pixels[32u * y + 1];
    expected.push_back(last);
    for (int row = 0; row < lines; ++row) EXPECT_EQ(Line(row), expected[row]) << row;
  }
}

TEST_F(MagTest, HorizontalVectorsCopyFromTheirOwnLine) {
  // Width 32 at 16 colours: 8 units, 4 flag bytes. Units 0 to 3 take pixel data; unit 4 copies
  // unit 0 (nibble 3, four left), unit 5 unit 3 (nibble 2), unit 6 unit 5 (nibble 1), and unit
  // 7 takes pixel data again.
  MagParts parts;
  parts.xEnd = 31;
  parts.palette = MagPalette(16);
  parts.flagA = {0x30};
  parts.flagB = {0x32, 0x10};
  parts.pixels = Pattern(10);
  ASSERT_EQ(Load(parts), kMagOk);
  const std::vector<uint8_t>& p = parts.pixels;
  EXPECT_EQ(Line(0), (std::vector<uint8_t>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                                            p[0], p[1], p[6], p[7], p[6], p[7], p[8], p[9]}));
}

TEST_F(MagTest, DataRunningOutLeavesTheRestOfThePictureAtIndexZero) {
  // Width 16 at 16 colours: 8 bytes, 4 units, 2 flag bytes (one flag A byte) a line.
  struct Case {
    const char* name;
    std::vector<uint8_t> flagA, flagB;
    size_t pixelBytes;
    std::vector<uint8_t> line1;
  };
  const std::vector<uint8_t> p = Pattern(24);
  const std::vector<uint8_t> zero(8, 0);
  const Case cases[] = {
      {"pixel data ends inside line 1", {0, 0, 0}, {}, 11,
       {p[8], p[9], 0, 0, 0, 0, 0, 0}},
      {"flag B ends at line 1", {0, 0x80, 0}, {}, 24, zero},
      {"flag A ends at line 1", {0}, {}, 24, zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MagParts parts;
    parts.xEnd = 15;
    parts.yEnd = 2;
    parts.palette = MagPalette(16);
    parts.flagA = c.flagA;
    parts.flagB = c.flagB;
    parts.pixels = Slice(p, 0, c.pixelBytes);
    std::vector<uint8_t> file = WriteMag(parts);
    if (c.flagA.size() == 1) {
      // Flag A ends where the file ends: point it at the last byte, which is 0.
      file.push_back(0);
      const uint32_t last = static_cast<uint32_t>(file.size() - 1 - parts.text.size());
      for (int i = 0; i < 4; ++i) file[parts.text.size() + 12 + i] = static_cast<uint8_t>(last >> (8 * i));
    }
    ASSERT_EQ(Load(file), kMagOk);
    EXPECT_EQ(Line(0), Slice(p, 0, 8));
    EXPECT_EQ(Line(1), c.line1);
    EXPECT_EQ(Line(2), zero);
  }
}

TEST_F(MagTest, TheHeaderStartsAfterTheFirstEndOfTextOrAtTheFirstZeroByte) {
  struct Case {
    std::string text;
    int result;
  };
  const Case cases[] = {
      {std::string("MAKI02  comment\x1A"), kMagOk},
      // No end-of-text byte: the header's own zero start byte at 40 ends the text.
      {"MAKI02  " + std::string(32, 'x'), kMagOk},
      {"MAKI02  " + std::string(297, 'x') + '\x1A', kMagOk},  // header at 306
      {"MAKI02  " + std::string(298, 'x') + '\x1A', kMagHeaderCut},
      {"MAKI02  " + std::string(320, 'x'), kMagHeaderCut},  // none in the first 318 bytes
      {std::string("MAKI0\0  x\x1A", 10), kMagHeaderTooEarly},
      {std::string("MAKI01  x\x1A"), kMagBadSignature},
      {std::string("MAKI02 _x\x1A"), kMagBadSignature},
      {std::string("MAKA02  x\x1A"), kMagBadSignature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    MagParts parts;
    parts.text = c.text;
    parts.palette = MagPalette(16);
    parts.flagA = {0};
    parts.pixels = Pattern(4);
    EXPECT_EQ(Load(parts), c.result);
    if (c.result == kMagOk) {
      EXPECT_EQ(Line(0), parts.pixels);
    }
  }
}

TEST_F(MagTest, UnusableFilesAreRefused) {
  MagParts good;
  good.palette = MagPalette(16);
  good.flagA = {0};
  good.pixels = Pattern(4);
  std::vector<uint8_t> short317 = WriteMag(good);
  short317.resize(317);
  EXPECT_EQ(Load(short317), kMagFileTooShort);
  EXPECT_EQ(Load(WriteMag(good), 100), kMagFirstReadFailed);
  EXPECT_EQ(Load(WriteMag(good), 317), kMagFirstReadFailed);
  std::vector<uint8_t> longer = WriteMag(good);
  longer.resize(600, 0);
  EXPECT_EQ(Load(longer, 500), kMagRestReadFailed);

  struct Sizes {
    uint8_t mode;
    uint16_t xStart, yStart, xEnd, yEnd;
    int result;
  };
  for (const Sizes& s : {Sizes{0, 16, 0, 8, 0, kMagNoPixels}, Sizes{0, 100, 0, 0, 0, kMagNoPixels},
                         Sizes{0, 0, 5, 7, 4, kMagNoPixels}, Sizes{0, 0, 9, 7, 0, kMagNoPixels},
                         Sizes{0, 9, 0, 9, 0, kMagOk},
                         Sizes{0x81, 0, 0, 65535, 65535, kMagPictureUnavailable}}) {
    MagParts parts = good;
    parts.mode = s.mode;
    parts.xStart = s.xStart;
    parts.yStart = s.yStart;
    parts.xEnd = s.xEnd;
    parts.yEnd = s.yEnd;
    EXPECT_EQ(Load(parts), s.result) << s.xStart << " " << s.xEnd << " " << s.yEnd;
  }
}

}  // namespace
}  // namespace lumio::test
