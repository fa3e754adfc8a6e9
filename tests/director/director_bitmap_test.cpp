// DecodeMember on members written by director_file_writer.h: the expected pictures are the
// pixels and colours the writer was given, or worked out by hand for given bitmap bytes.
#include <gtest/gtest.h>

#include "base/picture.h"
#include "codecs/director/director_bitmap.h"
#include "director_test_support.h"

namespace lumio::test {
namespace {

class DirectorBitmapTest : public ::testing::Test {
 protected:
  // Writes the member alone into a movie or cast, reads it and decodes it with the colour
  // table buffer when its record has a colour table.
  int Decode(const WrittenMember& m, bool movie = true, bool littleEndian = false) {
    DirectorFileLayout layout = OneList({m}, movie);
    layout.littleEndian = littleEndian;
    bytes_ = WriteDirectorFile(layout).bytes;
    const ReadResult r = ReadBytes(slots_, bytes_, movie);
    EXPECT_EQ(r.result, kDirectorOk);
    EXPECT_EQ(r.count, 1);
    if (r.count != 1) return -1;
    record_ = r.records[0];
    MemoryFile file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    return DecodeMember(slots_, file, r.order, record_,
                        record_.colourTableLocation != 0 ? &colours_ : nullptr,
                        movie ? MemberSource::Movie : MemberSource::Cast);
  }
  PictureHeader Picture() { return PictureHeader(slots_.GetSlot(SlotId::Picture, 0)); }
  std::vector<uint8_t> Row(int y, size_t n) {
    const uint8_t* row = Picture().RowFromTop(y);
    return std::vector<uint8_t>(row, row + n);
  }
  // The colour of a pixel, through the palette below 24 bits.
  uint32_t Colour(int x, int y) {
    const PictureHeader p = Picture();
    const uint8_t* row = p.RowFromTop(y);
    const int bits = p.BitsPerPixel();
    if (bits == 24) {
      const uint8_t* px = row + 3 * x;
      return (static_cast<uint32_t>(px[2]) << 16) | (px[1] << 8) | px[0];
    }
    return PaletteColour((row[x * bits / 8] >> (8 - bits - x * bits % 8)) & ((1 << bits) - 1));
  }
  uint32_t PaletteColour(int index) {
    const uint8_t* e = Picture().Palette() + 4 * index;
    return (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
  }

  BufferSlots slots_;
  ColourTableBuffer colours_;
  std::string bytes_;
  BitmapMemberRecord record_;
};

WrittenMember GivenData(int depth, int width, int height, std::initializer_list<uint8_t> data) {
  WrittenMember m;
  m.depth = depth, m.width = width, m.height = height;
  m.bitmapData = std::string(data.begin(), data.end());
  return m;
}

TEST_F(DirectorBitmapTest, UnpackedRowsAreCopiedBottomUpWithoutTheirPadding) {
  ASSERT_EQ(Decode(GivenData(8, 3, 2, {0x01, 0x02, 0x03, 0x09, 0x04, 0x05, 0x06, 0x09})),
            kMemberDecoded);
  const PictureHeader p = Picture();
  EXPECT_EQ(p.PixelOffset(), 1078u);
  EXPECT_EQ(p.BitsPerPixel(), 8);
  EXPECT_EQ(p.TotalSize(), 1078u + 4 * 2);
  EXPECT_EQ(p.ColoursUsed(), 256u);
  EXPECT_EQ(Row(0, 4), (std::vector<uint8_t>{1, 2, 3, 0}));
  EXPECT_EQ(Row(1, 4), (std::vector<uint8_t>{4, 5, 6, 0}));
}

TEST_F(DirectorBitmapTest, PackBitsRuns) {
  ASSERT_EQ(Decode(GivenData(8, 8, 1, {0xFE, 0x07, 0x02, 0x01, 0x02, 0x03})), kMemberDecoded);
  EXPECT_EQ(Row(0, 8), (std::vector<uint8_t>{7, 7, 7, 1, 2, 3, 0, 0}));

  // -128 repeats 129 times.
  ASSERT_EQ(Decode(GivenData(8, 130, 1, {0x80, 0x05})), kMemberDecoded);
  std::vector<uint8_t> expected(129, 5);
  expected.push_back(0);
  EXPECT_EQ(Row(0, 130), expected);

  // A run longer than the row keeps nothing past the row's end and does not go on into the
  // next row; data that ends early leaves the remaining rows at index 0.
  ASSERT_EQ(Decode(GivenData(8, 2, 3, {0xFD, 0x09, 0x00, 0x07})), kMemberDecoded);
  EXPECT_EQ(Row(0, 2), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(Row(1, 2), (std::vector<uint8_t>{7, 0}));
  EXPECT_EQ(Row(2, 2), (std::vector<uint8_t>{0, 0}));

  // An odd width keeps w bytes of the even packed row; the pad byte of each row is dropped.
  ASSERT_EQ(Decode(GivenData(8, 3, 2, {0x03, 0x01, 0x02, 0x03, 0x0F, 0xFD, 0x04})),
            kMemberDecoded);
  EXPECT_EQ(Row(0, 4), (std::vector<uint8_t>{1, 2, 3, 0}));
  EXPECT_EQ(Row(1, 4), (std::vector<uint8_t>{4, 4, 4, 0}));
}

TEST_F(DirectorBitmapTest, Depth1RowsOfTwentyPixels) {
  WrittenMember m;
  m.depth = 1, m.width = 20, m.height = 2;
  m.pixels = {{1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1},
              {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  for (const bool raw : {false, true}) {
    m.raw = raw;
    ASSERT_EQ(Decode(m), kMemberDecoded);
    const PictureHeader p = Picture();
    EXPECT_EQ(p.BitsPerPixel(), 1);
    EXPECT_EQ(p.PixelOffset(), 62u);
    EXPECT_EQ(p.Stride(), 4u);
    EXPECT_EQ(Row(0, 4), (std::vector<uint8_t>{0xB0, 0xFF, 0x50, 0x00})) << raw;
    EXPECT_EQ(Row(1, 4), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00})) << raw;
    EXPECT_EQ(PaletteColour(0), 0xFFFFFFu);
    EXPECT_EQ(PaletteColour(1), 0x000000u);
  }
}

TEST_F(DirectorBitmapTest, Depth2IsWidenedToFourBits) {
  ASSERT_EQ(Decode(GivenData(2, 4, 1, {0xE4, 0x00})), kMemberDecoded);
  const PictureHeader p = Picture();
  EXPECT_EQ(p.BitsPerPixel(), 4);
  EXPECT_EQ(p.PixelOffset(), 118u);
  EXPECT_EQ(Row(0, 4), (std::vector<uint8_t>{0x32, 0x10, 0, 0}));
  const uint32_t greys[] = {0xFFFFFF, 0xACACAC, 0x555555, 0x000000};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteColour(i), i < 4 ? greys[i] : 0u) << i;
}

TEST_F(DirectorBitmapTest, Depth16FiveBitsAComponent) {
  WrittenMember m;
  m.depth = 16, m.width = 8, m.height = 2;
  m.pixels = {{0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF},
              {0x03E0, 0x03E0, 0x03E0, 0x03E0, 0x801F, 0x801F, 0x0421, 0x0421}};
  for (const bool raw : {false, true}) {
    m.raw = raw;
    ASSERT_EQ(Decode(m), kMemberDecoded);
    EXPECT_EQ(Picture().BitsPerPixel(), 24);
    EXPECT_EQ(Picture().PixelOffset(), 54u);
    EXPECT_EQ(Colour(0, 0), 0xF80000u) << raw;
    EXPECT_EQ(Colour(4, 0), 0xF8F8F8u) << raw;
    EXPECT_EQ(Colour(3, 1), 0x00F800u) << raw;
    EXPECT_EQ(Colour(4, 1), 0x0000F8u) << raw;  // bit 15 ignored
    EXPECT_EQ(Colour(7, 1), 0x080808u) << raw;
  }
}

TEST_F(DirectorBitmapTest, Depths24And32FromTheirPlanes) {
  for (const int depth : {24, 32}) {
    WrittenMember m;
    m.depth = depth, m.width = 5, m.height = 3;
    m.pixels = {{0x102030, 0x102030, 0x102030, 0xFF0000, 0x00FF00},
                {0x0000FF, 0xABCDEF, 0x123456, 0x123456, 0x123456},
                {0, 1, 2, 3, 4}};
    ASSERT_EQ(Decode(m), kMemberDecoded);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(Colour(x, y), m.pixels[y][x]) << depth << " " << x << "," << y;
      }
    }
  }
  // Exactly 3 x w x h bytes are still PackBits: two literal runs of 2 fill red and green.
  ASSERT_EQ(Decode(GivenData(24, 2, 1, {0x01, 0xAA, 0xBB, 0x01, 0xCC, 0xDD})), kMemberDecoded);
  EXPECT_EQ(Colour(0, 0), 0xAACC00u);
  EXPECT_EQ(Colour(1, 0), 0xBBDD00u);
}

// Every depth below 16 through its own colour table: each pixel shows the colour the writer
// put at its index; depths 1 and 2 use the table too. Packed rows get runs of 32 equal pixels
// (so that packing pays), rows as they are a pattern that packing would not shorten.
TEST_F(DirectorBitmapTest, ColourTableOfTheSameFile) {
  for (const int depth : {1, 2, 4, 8}) {
    for (const bool raw : {false, true}) {
      WrittenMember m;
      m.depth = depth, m.width = 70, m.height = 3;
      const uint32_t levels = 1u << depth;
      std::vector<uint32_t> colours;
      for (uint32_t i = 0; i < levels; ++i) colours.push_back((0x10204 * (i + 1) + (i << 20)) & 0xFFFFFF);
      m.raw = raw;
      m.paletteId = 2;  // the member itself, number 1, ... the palette is member 2
      for (int y = 0; y < 3; ++y) {
        std::vector<uint32_t> row;
        for (int x = 0; x < 70; ++x) {
          row.push_back((raw ? x * 7 + y * 3 : x / 32 + y * 3 + 1) % levels);
        }
        m.pixels.push_back(row);
      }
      WrittenMember palette = m;
      palette.colours = colours;
      palette.paletteId = 0;
      DirectorFileLayout layout = OneList({m, palette});
      bytes_ = WriteDirectorFile(layout).bytes;
      const ReadResult r = ReadBytes(slots_, bytes_, true);
      ASSERT_EQ(r.count, 2);
      ASSERT_NE(r.records[0].colourTableLocation, 0u);
      MemoryFile file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
      ASSERT_EQ(DecodeMember(slots_, file, r.order, r.records[0], &colours_, MemberSource::Movie),
                kMemberDecoded);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 70; ++x) {
          EXPECT_EQ(Colour(x, y), colours[m.pixels[y][x]]) << depth << raw << x << "," << y;
        }
      }
    }
  }
}

TEST_F(DirectorBitmapTest, ColourEntriesTakeTheHighBytes) {
  WrittenMember m = GivenData(8, 1, 1, {0x00});
  m.paletteId = 1;
  m.colours = std::vector<uint32_t>{0xFF0080};
  for (const bool littleEndian : {false, true}) {
    ASSERT_EQ(Decode(m, true, littleEndian), kMemberDecoded);
    const uint8_t* entry = Picture().Palette();
    EXPECT_EQ(entry[0], 0x80);
    EXPECT_EQ(entry[1], 0x00);
    EXPECT_EQ(entry[2], 0xFF);
    EXPECT_EQ(entry[3], 0x00);
    // Entries the short table does not reach are black, whatever the buffer held before.
    EXPECT_EQ(PaletteColour(1), 0u);
    EXPECT_EQ(PaletteColour(255), 0u);
  }
}

TEST_F(DirectorBitmapTest, GivenBufferIsUsedAsItIs) {
  const WrittenFile file = WriteDirectorFile(OneList({GivenData(4, 2, 1, {0x10, 0x00})}));
  const ReadResult r = ReadBytes(slots_, file.bytes, true);
  ASSERT_EQ(r.count, 1);
  ColourTableBuffer linked;
  linked.bytes[8 + 6] = 0x11, linked.bytes[8 + 8] = 0x22, linked.bytes[8 + 10] = 0x33;
  MemoryFile mf(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
  ASSERT_EQ(DecodeMember(slots_, mf, r.order, r.records[0], &linked, MemberSource::Movie),
            kMemberDecoded);
  EXPECT_EQ(Colour(0, 0), 0x112233u);
  EXPECT_EQ(Colour(1, 0), 0u);
}

TEST_F(DirectorBitmapTest, UnreadableBitmapDataLeavesThePictureSlotAlone) {
  ASSERT_EQ(Decode(GivenData(8, 2, 1, {0x05, 0x06})), kMemberDecoded);
  const uint8_t* before = slots_.GetSlot(SlotId::Picture, 0);
  const std::vector<uint8_t> row = Row(0, 2);
  BitmapMemberRecord broken = record_;
  broken.bitmapDataLocation = static_cast<uint32_t>(bytes_.size()) - 4;
  MemoryFile file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
  EXPECT_EQ(DecodeMember(slots_, file, ByteOrder::Big, broken, nullptr, MemberSource::Movie),
            kMemberDataUnreadable);
  EXPECT_EQ(slots_.GetSlot(SlotId::Picture, 0), before);
  EXPECT_EQ(Row(0, 2), row);
}

// Bitmap data that lies in the file but past the container's end (data appended to the
// container) is not read.
TEST_F(DirectorBitmapTest, BitmapDataPastTheContainerEndIsUnreadable) {
  ASSERT_EQ(Decode(GivenData(8, 2, 1, {0x05, 0x06})), kMemberDecoded);
  BitmapMemberRecord cut = record_;
  MemoryFile file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
  cut.containerEnd = record_.bitmapDataLocation + 8 + 1;
  EXPECT_EQ(DecodeMember(slots_, file, ByteOrder::Big, cut, nullptr, MemberSource::Movie),
            kMemberDataUnreadable);
  cut.containerEnd = record_.bitmapDataLocation + 8 + 2;
  EXPECT_EQ(DecodeMember(slots_, file, ByteOrder::Big, cut, nullptr, MemberSource::Movie),
            kMemberDecoded);
}

// A colour table whose header cannot be read leaves no colour of the table loaded before: the
// member gets the built-in palette of its id.
TEST_F(DirectorBitmapTest, UnreadableColourTableFallsBackToTheBuiltInPalette) {
  WrittenMember m = GivenData(8, 2, 1, {0x01, 0x02});
  m.colours = std::vector<uint32_t>{0x112233, 0x445566, 0x778899};
  m.paletteId = 1;  // its own table
  ASSERT_EQ(Decode(m), kMemberDecoded);
  ASSERT_EQ(PaletteColour(1), 0x445566u);
  BitmapMemberRecord broken = record_;
  broken.colourTableLocation = static_cast<uint32_t>(bytes_.size()) - 4;
  MemoryFile file(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
  ASSERT_EQ(DecodeMember(slots_, file, ByteOrder::Big, broken, &colours_, MemberSource::Movie),
            kMemberDecoded);
  uint32_t builtIn[256];
  BuiltInPalette(8, broken.paletteId, MemberSource::Movie, builtIn);
  for (const int i : {0, 1, 2, 255}) EXPECT_EQ(PaletteColour(i), builtIn[i]) << i;
}

TEST_F(DirectorBitmapTest, PictureAboveTheCapIsRefused) {
  WrittenMember m = GivenData(32, 32000, 32000, {0x00});
  EXPECT_EQ(Decode(m), kMemberTooLarge);
}

// The palette a depth-4 or depth-8 member gets without a colour table, told apart by entries
// that differ between the tables.
TEST_F(DirectorBitmapTest, BuiltInPaletteChoice) {
  struct Case {
    int depth;
    int32_t id;
    bool movie;
    int index;
    uint32_t colour;
  };
  const Case cases[] = {
      {4, -1, true, 1, 0x000AFF},  {4, -2, true, 1, 0xEEEEEE},  {4, -2, true, 14, 0x0F0F0F},
      {4, -3, true, 1, 0xFDBE47},  {4, -4, true, 1, 0xFCCC03},  {4, -5, true, 4, 0x562C05},
      {4, -6, true, 1, 0x00FFFF},  {4, -100, true, 8, 0xA0A0A4}, {4, -101, true, 14, 0x800000},
      {4, 0, true, 4, 0x9FD8FF},   {4, 5, true, 13, 0x00F0DB},  {4, 5, false, 4, 0x9FD8FF},
      {8, -7, true, 1, 0xFFFFCC},  {8, -7, false, 1, 0xFEFEFE}, {8, 0, false, 1, 0xFFFFCC},
      {8, 300, true, 254, 0x111111}, {8, -2, true, 200, 0x373737},
  };
  for (const Case& c : cases) {
    WrittenMember m = GivenData(c.depth, 2, 1, {0x00});
    m.paletteId = c.id;
    ASSERT_EQ(Decode(m, c.movie), kMemberDecoded);
    EXPECT_EQ(PaletteColour(c.index), c.colour) << c.depth << " " << c.id << " " << c.movie;
  }
}

}  // namespace
}  // namespace lumio::test
