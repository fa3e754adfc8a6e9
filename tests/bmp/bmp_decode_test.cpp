/*
 * Decodes small BMP files built in memory and compares the resulting pictures byte by byte. A test
 * fills a BmpFileRecipe, turns it into bytes, passes them through Decode and reads the result with
 * PictureHeader and Row. A file already in the picture form comes back as the same pointer, other
 * readable files become a converted copy, and null means that no picture can be made. The file and
 * the slots are therefore kept alive while the result is read. The last tests cover
 * FindBmpFileHeader, which locates the header before any decoding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/picture.h"
#include "bmp_file_builder.h"
#include "codecs/still/bmp.h"

namespace lumio {
namespace {

using test::BmpFileRecipe;
using test::RampTable;

// Decodes a file image held by the test; the vector must outlive the returned picture.
uint8_t* Decode(BufferSlots& slots, std::vector<uint8_t>& file) {
  // The bytes are passed as writable because the result can be this same buffer.
  return DecodeBmp(slots, file.data(), file.size());
}

// Copies the start of one row in memory order, so row 0 is the bottom of the picture. The count
// may go past the width up to the stride, which lets tests look at padding bytes too. The picture
// must not be null.
std::vector<uint8_t> Row(uint8_t* picture, int row, size_t bytes) {
  const PictureHeader header(picture);
  const uint8_t* start = header.Pixels() + size_t(row) * header.Stride();
  return {start, start + bytes};
}

using Bytes = std::vector<uint8_t>;

TEST(DecodeBmp, FileInThePictureFormIsHandedBackItself) {
  for (const uint16_t bits : std::initializer_list<uint16_t>{1, 4, 8, 24}) {
    BmpFileRecipe recipe{.width = 3, .height = 2, .bits = bits};
    // The table needs all of its 1 << bits entries here, because a shorter one would force a copy.
    if (bits < 24) recipe.colourTable = RampTable(1 << bits);
    recipe.pixels.assign(2 * RowStride(3, bits), 0x5A);
    std::vector<uint8_t> file = recipe.Bytes();
    BufferSlots slots;
    EXPECT_EQ(Decode(slots, file), file.data()) << bits;
    // One pixel byte missing: the copy has zeros there instead of reading past the file.
    file.pop_back();
    uint8_t* copy = Decode(slots, file);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, file.data()) << bits;
    const uint32_t stride = PictureHeader(copy).Stride();
    // The dropped byte was the last of the upper row. At 24 bits the stride is 12, so index 23 is
    // zero and index 22 still holds 0x5A. At a width of 3 both are padding, so the copy carries
    // padding over as well.
    EXPECT_EQ(PictureHeader(copy).Pixels()[2 * stride - 1], 0) << bits;
    EXPECT_EQ(PictureHeader(copy).Pixels()[2 * stride - 2], 0x5A) << bits;
  }
}

TEST(DecodeBmp, TopDownRowsComeBackBottomUpWithAPositiveHeight) {
  BmpFileRecipe recipe{.width = 2, .height = -3, .bits = 8, .colourTable = RampTable(256)};
  recipe.pixels = {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0};  // top row first
  std::vector<uint8_t> file = recipe.Bytes();
  BufferSlots slots;
  uint8_t* picture = Decode(slots, file);
  ASSERT_NE(picture, file.data());
  PictureHeader header(picture);
  EXPECT_EQ(header.Height(), 3);
  // The last row of the file is the bottom of the picture, so it has to come first in memory.
  EXPECT_EQ(Row(picture, 0, 2), (Bytes{3, 3}));
  EXPECT_EQ(Row(picture, 1, 2), (Bytes{2, 2}));
  EXPECT_EQ(Row(picture, 2, 2), (Bytes{1, 1}));
  // The offset is 54 header bytes plus 256 entries of four bytes. The three rows of two pixels,
  // each padded to four bytes, add the 12 below.
  EXPECT_EQ(header.PixelOffset(), 1078u);
  EXPECT_EQ(header.TotalSize(), 1078u + 12);
}

TEST(DecodeBmp, AShortColourTableIsCompletedWithZeroEntries) {
  BmpFileRecipe recipe{.width = 1, .height = 1, .bits = 8, .colourTable = RampTable(16)};
  recipe.pixels = {15, 0, 0, 0};
  std::vector<uint8_t> file = recipe.Bytes();
  // This is the low byte of the pixel offset: 54 + 16 * 4 = 118. The decoder has to read the
  // pixels from there, although in its own picture they start at 1078.
  ASSERT_EQ(file[10], 118);
  BufferSlots slots;
  uint8_t* picture = Decode(slots, file);
  ASSERT_NE(picture, file.data());
  PictureHeader header(picture);
  EXPECT_EQ(header.PixelOffset(), 54u + 1024);
  EXPECT_EQ(header.ColoursUsed(), 256u);
  EXPECT_EQ(0, std::memcmp(header.Palette(), RampTable(16).data(), 64));
  EXPECT_EQ(Bytes(header.Palette() + 64, header.Palette() + 1024), Bytes(960, 0));
  EXPECT_EQ(header.Pixels()[0], 15);
}

TEST(DecodeBmp, CoreHeaderEntriesWidenToFourBytes) {
  // With a 12-byte info header the colour table has three bytes per entry, so 768 bytes here
  // become 1024 in the picture.
  BmpFileRecipe recipe{.infoSize = 12, .width = 2, .height = 1, .bits = 8};
  for (int i = 0; i < 256; ++i)
    recipe.colourTable.insert(recipe.colourTable.end(),
                            {uint8_t(i), uint8_t(i ^ 0xFF), uint8_t(i * 3)});
  recipe.pixels = {255, 1, 0, 0};
  std::vector<uint8_t> file = recipe.Bytes();
  BufferSlots slots;
  uint8_t* picture = Decode(slots, file);
  ASSERT_NE(picture, nullptr);
  PictureHeader header(picture);
  EXPECT_EQ(header.Width(), 2);
  EXPECT_EQ(header.BitsPerPixel(), 8);
  // Each channel follows its own formula, so a wrong step or a swapped channel shows: entry 255 is
  // (255, 0, 253, 0), as 765 is cut to its low byte.
  for (int i : {0, 1, 128, 255}) {
    const uint8_t* entry = header.Palette() + 4 * i;
    EXPECT_EQ(Bytes(entry, entry + 4), (Bytes{uint8_t(i), uint8_t(i ^ 0xFF), uint8_t(i * 3), 0}));
  }
  EXPECT_EQ(Row(picture, 0, 2), (Bytes{255, 1}));
}

// One pixel and its expected colour. The masks come from one of two places: right behind a 40-byte
// header, where the recipe writes its colour table, or at offsets 40, 44 and 48 inside a larger
// header.
struct SixteenBitCase {
  const char* name;
  uint32_t infoSize;
  std::vector<uint8_t> masksBehindHeader;  // for a 40-byte header
  std::map<uint32_t, uint32_t> infoMasks;  // for larger headers
  uint16_t pixel;
  Bytes blueGreenRed;
};

std::vector<uint8_t> Le32s(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> out;
  for (uint32_t v : values) {
    // The lowest byte goes first, as BMP fields are little-endian.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
  }
  return out;
}

TEST(DecodeBmp, SixteenBitFieldsLandWithTheirTopBitInBitSeven) {
  // A field is shifted up and its low bits stay zero, so a full five-bit field gives 31 << 3 = 248
  // and a full six-bit field 63 << 2 = 252, not 255. In the 4-4-4 case the pixel 0x0A5C splits
  // into red A, green 5 and blue C, which become 0xA0, 0x50 and 0xC0.
  const SixteenBitCase cases[] = {
      {"defaults 5-5-5", 40, {}, {}, 0x7FFF, {248, 248, 248}},
      {"defaults, one channel each", 40, {}, {}, 0x4210, {128, 128, 128}},
      {"5-6-5 masks behind a 40-byte header", 40, Le32s({0xF800, 0x07E0, 0x001F}), {}, 0x07E0,
       {0, 252, 0}},
      {"5-6-5 red", 40, Le32s({0xF800, 0x07E0, 0x001F}), {}, 0xF800, {0, 0, 248}},
      {"zero masks fall back to 5-5-5", 40, Le32s({0, 0, 0}), {}, 0x001F, {248, 0, 0}},
      {"4-4-4 masks in a 108-byte header", 108, {},
       {{40, 0x0F00}, {44, 0x00F0}, {48, 0x000F}}, 0x0A5C, {0xC0, 0x50, 0xA0}},
      {"masks in a 124-byte header", 124, {}, {{40, 0xF800}, {44, 0x07E0}, {48, 0x001F}},
       0xFFFF, {248, 252, 248}},
  };
  for (const SixteenBitCase& c : cases) {
    // Compression is 3 in every case. The default cases have no masks and their pixels begin at
    // offset 54, directly behind the header, so the decoder must not take those pixel bytes for
    // masks.
    BmpFileRecipe recipe{.infoSize = c.infoSize, .width = 1, .height = 1, .bits = 16,
                     .compression = 3, .infoFields = c.infoMasks,
                     .colourTable = c.masksBehindHeader};
    // The two zeros pad the single two-byte pixel to a four-byte row.
    recipe.pixels = {uint8_t(c.pixel), uint8_t(c.pixel >> 8), 0, 0};
    std::vector<uint8_t> file = recipe.Bytes();
    BufferSlots slots;
    uint8_t* picture = Decode(slots, file);
    ASSERT_NE(picture, nullptr) << c.name;
    EXPECT_EQ(PictureHeader(picture).BitsPerPixel(), 24) << c.name;
    EXPECT_EQ(Row(picture, 0, 3), c.blueGreenRed) << c.name;
  }
}

TEST(DecodeBmp, ThirtyTwoBitPixelsDropTheirFourthByte) {
  BmpFileRecipe recipe{.width = 2, .height = 1, .bits = 32};
  recipe.pixels = {10, 20, 30, 40, 50, 60, 70, 80};
  std::vector<uint8_t> file = recipe.Bytes();
  BufferSlots slots;
  uint8_t* picture = Decode(slots, file);
  ASSERT_NE(picture, nullptr);
  // Two pixels shrink from eight bytes to six, and the last two zeros are the padding of the new
  // row.
  EXPECT_EQ(Row(picture, 0, 8), (Bytes{10, 20, 30, 50, 60, 70, 0, 0}));
}

struct ColourSpaceCase {
  uint32_t infoSize;
  uint32_t colourSpaceType;
  bool inverted;
};

TEST(DecodeBmp, OnlyColourSpaceTypesTwoAndThreeInAV4HeaderAreComplemented) {
  // The type is compared as a whole value and only for a header of exactly 108 bytes. 0x102 ends
  // in the byte 2 and 0x42 has bit 1 set, so a test of the low byte or of a single bit would
  // complement them by mistake.
  const ColourSpaceCase cases[] = {
      {108, 2, true},           {108, 3, true},  {108, 0, false},
      {108, 0x73524742, false},  // "sRGB", whose low byte has bit 1 set
      {108, 0x42, false},       {108, 0x102, false}, {124, 2, false},
  };
  for (const ColourSpaceCase& c : cases) {
    for (const uint16_t bits : std::initializer_list<uint16_t>{24, 32}) {
      BmpFileRecipe recipe{.infoSize = c.infoSize, .width = 1, .height = 1, .bits = bits,
                       .infoFields = {{56, c.colourSpaceType}}};
      // The fourth byte is row padding at 24 bits and the dropped pixel byte at 32 bits, so the
      // same colour is expected for both.
      recipe.pixels = bits == 24 ? Bytes{0, 128, 255, 0} : Bytes{0, 128, 255, 9};
      std::vector<uint8_t> file = recipe.Bytes();
      BufferSlots slots;
      uint8_t* picture = Decode(slots, file);
      ASSERT_NE(picture, nullptr);
      const Bytes expected = c.inverted ? Bytes{255, 127, 0} : Bytes{0, 128, 255};
      EXPECT_EQ(Row(picture, 0, 3), expected)
          << c.infoSize << " type " << c.colourSpaceType << " bits " << bits;
    }
  }
}

struct RunLengthCase {
  const char* name;
  uint16_t bits;
  // Rows are padded to four bytes, so an 8-bit row of 3 pixels has one column beyond the width.
  // Several cases depend on whether a run starts inside that padding or at its end.
  int32_t width;
  int32_t height;
  // Codes are byte pairs. In the first case 03 07 writes three sevens, 00 00 ends the line, 00 03
  // copies the next three bytes and skips a pad byte, and 00 01 ends the bitmap.
  Bytes data;
  // Only the bytes given here are compared, so an entry may leave out the padding or include it.
  std::vector<Bytes> rows;  // expected pixel bytes, bottom row first
};

TEST(DecodeBmp, RunLengthCodes) {
  // A run that starts at the end of the padded row continues on the next one: at width 4, four
  // fives fill row 0 and the sixes land in row 1. At width 3, a second run starts in column 3,
  // inside the padding, and is dropped without wrapping. In the 4-bit absolute case, five pixels
  // take three bytes plus a pad byte; the run AB then starts in the middle of a byte, which gives
  // 5A BA B0.
  const RunLengthCase cases[] = {
      {"run, end of line, absolute run with pad byte, end of bitmap", 8, 4, 2,
       {0x03, 0x07, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x01},
       {{7, 7, 7, 0}, {1, 2, 3, 0}}},
      {"an odd eight-bit absolute run is padded to an even byte count", 8, 4, 1,
       {0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x01, 0x09, 0x00, 0x01}, {{1, 2, 3, 9}}},
      {"four-bit absolute run of five takes six bytes, then a run of pairs", 4, 12, 1,
       {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x04, 0xAB, 0x00, 0x01},
       {{0x12, 0x34, 0x5A, 0xBA, 0xB0, 0x00}}},
      {"runs wrap when they start at the padded row's end", 8, 4, 2,
       {0x04, 0x05, 0x02, 0x06, 0x00, 0x01}, {{5, 5, 5, 5}, {6, 6, 0, 0}}},
      {"absolute runs wrap too", 8, 4, 2,
       {0x04, 0x05, 0x00, 0x03, 0x08, 0x09, 0x0A, 0x00}, {{5, 5, 5, 5}, {8, 9, 10, 0}}},
      {"four-bit rows wrap at eight pixels", 4, 8, 2, {0x08, 0x11, 0x02, 0x22},
       {{0x11, 0x11, 0x11, 0x11}, {0x22, 0x00}}},
      {"a coded padding pixel before the end of line stays in its row", 8, 3, 2,
       {0x03, 0x05, 0x01, 0x00, 0x00, 0x00, 0x03, 0x06, 0x00, 0x01},
       {{5, 5, 5, 0}, {6, 6, 6, 0}}},
      {"a run starting inside the padded row past the width does not wrap", 8, 3, 2,
       {0x03, 0x05, 0x03, 0x06, 0x00, 0x01}, {{5, 5, 5, 0}, {0, 0, 0, 0}}},
      {"runs into the padding are dropped", 8, 2, 2, {0x02, 0x05, 0x02, 0x06, 0x00, 0x01},
       {{5, 5, 0, 0}, {0, 0, 0, 0}}},
      {"delta moves right and up", 8, 3, 3, {0x00, 0x02, 0x01, 0x02, 0x01, 0x09},
       {{0, 0, 0}, {0, 0, 0}, {0, 9, 0}}},
      {"a run past the row's end is cut there", 8, 3, 2, {0x05, 0x04, 0x00, 0x00, 0x01, 0x02},
       {{4, 4, 4}, {2, 0, 0}}},
      {"a delta past the top ends decoding", 8, 2, 2, {0x00, 0x02, 0x00, 0xFF, 0x02, 0x03},
       {{0, 0}, {0, 0}}},
      {"a delta past the width sends the next run to the next row", 8, 2, 2,
       {0x00, 0x02, 0xF0, 0x00, 0x01, 0x03}, {{0, 0}, {3, 0}}},
      {"a delta wider than the padded row ends on the next row", 8, 2, 2,
       {0x00, 0x02, 0x04, 0x00, 0x01, 0x03}, {{0, 0}, {3, 0}}},
      {"an absolute run cut by the end of the data", 8, 4, 1, {0x00, 0x04, 0x01, 0x02},
       {{1, 2, 0, 0}}},
      {"a run code cut by the end of the data", 8, 2, 1, {0x01, 0x07, 0x02}, {{7, 0}}},
      {"no end-of-bitmap code", 8, 2, 1, {0x02, 0x03}, {{3, 3}}},
  };
  for (const RunLengthCase& c : cases) {
    // The image size stays 0, so the coded data reaches to the end of the file, as the cases with
    // cut data need. Compression 1 is used for 4-bit files too.
    BmpFileRecipe recipe{.width = c.width, .height = c.height, .bits = c.bits, .compression = 1,
                     .colourTable = RampTable(1 << c.bits), .pixels = c.data};
    std::vector<uint8_t> file = recipe.Bytes();
    BufferSlots slots;
    uint8_t* picture = Decode(slots, file);
    ASSERT_NE(picture, nullptr) << c.name;
    for (size_t row = 0; row < c.rows.size(); ++row)
      EXPECT_EQ(Row(picture, int(row), c.rows[row].size()), c.rows[row]) << c.name << " row "
                                                                         << row;
  }
}

TEST(DecodeBmp, AnyNonZeroCompressionMeansRunLengthForFourAndEightBitsOnly) {
  BmpFileRecipe eight{.width = 2, .height = 1, .bits = 8, .compression = 3,
                    .colourTable = RampTable(256), .pixels = {0x02, 0x09, 0x00, 0x01}};
  std::vector<uint8_t> file = eight.Bytes();
  BufferSlots slots;
  EXPECT_EQ(Row(Decode(slots, file), 0, 2), (Bytes{9, 9}));

  BmpFileRecipe one{.width = 8, .height = 1, .bits = 1, .compression = 1,
                  .colourTable = RampTable(2), .pixels = {0x02, 0x09, 0x00, 0x01}};
  file = one.Bytes();
  uint8_t* picture = Decode(slots, file);
  ASSERT_NE(picture, nullptr);
  // The same four bytes that decoded to two nines at 8 bits are plain pixels at 1 bit and come
  // back unchanged.
  EXPECT_EQ(Row(picture, 0, 4), (Bytes{0x02, 0x09, 0x00, 0x01}));
}

TEST(DecodeBmp, RunLengthDataEndsAtThePositiveImageSize) {
  BmpFileRecipe recipe{.width = 4, .height = 1, .bits = 8, .compression = 1, .imageSize = 2,
                   .colourTable = RampTable(256), .pixels = {0x02, 0x05, 0x02, 0x06}};
  std::vector<uint8_t> file = recipe.Bytes();
  BufferSlots slots;
  // Only the first pair, 02 05, lies within the declared two bytes. If the second pair were read,
  // columns 2 and 3 would hold 6.
  EXPECT_EQ(Row(Decode(slots, file), 0, 4), (Bytes{5, 5, 0, 0}));
}

TEST(DecodeBmp, MissingPixelDataStaysBlack) {
  // Two 24-bit rows declared, one and a half present, under the complementing colour space:
  // what the file does not hold stays 0 rather than turning white.
  BmpFileRecipe recipe{.infoSize = 108, .width = 2, .height = 2, .bits = 24,
                   .infoFields = {{56, 2}}};
  // Two pixels take six bytes and a row is padded to eight, so these ten bytes hold the whole
  // bottom row and two bytes of the top one. The two values of 20 become 255 - 20 = 235, and the
  // rest of that row is left at 0.
  recipe.pixels = {0, 0, 0, 10, 10, 10, 0, 0, 20, 20};
  std::vector<uint8_t> file = recipe.Bytes();
  BufferSlots slots;
  uint8_t* picture = Decode(slots, file);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Row(picture, 0, 6), (Bytes{255, 255, 255, 245, 245, 245}));
  EXPECT_EQ(Row(picture, 1, 6), (Bytes{235, 235, 0, 0, 0, 0}));

  // 32 bits with no pixel data at all.
  BmpFileRecipe empty{.width = 3, .height = 2, .bits = 32};
  file = empty.Bytes();
  picture = Decode(slots, file);
  ASSERT_NE(picture, nullptr);
  // Three pixels at 24 bits take nine bytes, padded to 12, so this covers the whole top row with
  // its padding.
  EXPECT_EQ(Row(picture, 1, 12), Bytes(12, 0));
}

TEST(DecodeBmp, PicturesThatCannotBeMadeGiveThePlaceholder) {
  struct Case {
    const char* name;
    BmpFileRecipe recipe;
  };
  // The first four fail on the bit count, the next three on a width or height that is not usable.
  // A 24-bit picture of 100000 by 100000 would need 300000 bytes per row and 30 billion in all.
  const Case cases[] = {
      {"2 bits", {.bits = 2}},
      {"0 bits", {.bits = 0}},
      {"15 bits", {.bits = 15}},
      {"64 bits", {.bits = 64}},
      {"width 0", {.width = 0}},
      {"negative width", {.width = -5}},
      {"height 0", {.height = 0}},
      {"beyond the size cap", {.width = 100000, .height = 100000}},
      {"core header beyond the cap", {.infoSize = 12, .width = 65535, .height = 65535, .bits = 32}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = c.recipe.Bytes();
    BufferSlots slots;
    // DecodeBmp answers these with null and does not supply a substitute picture itself.
    EXPECT_EQ(Decode(slots, file), nullptr) << c.name;
  }
}

TEST(DecodeBmp, HeaderFieldsPastTheEndOfTheFileReadAsZero) {
  // 26 bytes: the header says 40 bytes of info but the file ends inside it.
  std::vector<uint8_t> file = BmpFileRecipe{.width = 1, .height = 1}.Bytes();
  // Width and height, at offsets 18 and 22, are still inside the 26 bytes, but the bit count at
  // offset 28 is not.
  file.resize(26);
  BufferSlots slots;
  EXPECT_EQ(Decode(slots, file), nullptr);  // the bit count reads as 0
}

struct HeaderSearchCase {
  const char* name;
  std::vector<uint8_t> file;
  // Where the header starts, or no value if none is found.
  std::optional<size_t> offset;
};

std::vector<uint8_t> FileOf(size_t size, size_t at, const char* signature) {
  // The filler 0x11 matches neither a letter signature nor a zero one, so only the bytes written
  // below can be recognised. The caller must leave room for both signature bytes.
  std::vector<uint8_t> file(size, 0x11);
  if (signature) {
    file[at] = uint8_t(signature[0]);
    file[at + 1] = uint8_t(signature[1]);
  }
  return file;
}

// Builds a file whose signature is two zero bytes, followed by the declared size in little-endian
// order at offset 2. It needs a size of at least 6.
std::vector<uint8_t> ZeroSignature(size_t size, uint32_t declared) {
  std::vector<uint8_t> file(size, 0x11);
  file[0] = file[1] = 0;
  file[2] = uint8_t(declared);
  file[3] = uint8_t(declared >> 8);
  file[4] = uint8_t(declared >> 16);
  file[5] = uint8_t(declared >> 24);
  return file;
}

TEST(FindBmpFileHeader, LooksAtTheStartAtOffset128AndForAZeroSignature) {
  // The length limits differ by one. A header at 0 needs 27 bytes in the file, while one at 128
  // needs 154, which is only 26 from its start. A zero signature needs 26 bytes and a declared
  // size equal to the real one, since two zero bytes alone say too little.
  const HeaderSearchCase cases[] = {
      {"BM at 0", FileOf(27, 0, "BM"), 0},
      {"AM at 0", FileOf(27, 0, "AM"), 0},
      {"BM at 0, 26 bytes", FileOf(26, 0, "BM"), std::nullopt},
      {"BM at 128", FileOf(154, 128, "BM"), 128},
      {"AM at 128", FileOf(154, 128, "AM"), 128},
      {"BM at 128, 153 bytes", FileOf(153, 128, "BM"), std::nullopt},
      {"CM at 0", FileOf(200, 0, "CM"), std::nullopt},
      {"zero signature, matching size", ZeroSignature(26, 26), 0},
      {"zero signature, other size", ZeroSignature(40, 41), std::nullopt},
      {"zero signature, 25 bytes", ZeroSignature(25, 25), std::nullopt},
      {"20 bytes", FileOf(20, 0, "BM"), std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const HeaderSearchCase& c : cases)
    EXPECT_EQ(FindBmpFileHeader(c.file.data(), c.file.size()), c.offset) << c.name;
}

}  // namespace
}  // namespace lumio
