// LoadTiff on hand-made files: header and directory rules, refusals, strip location, palettes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/slots.h"
#include "codecs/still/tiff.h"
#include "tiff_builder.h"

namespace lumio::test {
namespace {

using B = TiffBuilder;

// Result of one load, with its own copy of the picture, so it outlives the slots it was decoded
// into. On a refusal block stays empty, so Header and the functions built on it may be used only
// once result is known to be kTiffDecoded.
struct Decoded {
  int result = -1;
  std::vector<uint8_t> block;  // the picture slot's picture on success
  PictureHeader Header() { return PictureHeader(block.data()); }
  // Copies the full stride, so that comparisons also check the padding after the last pixel.
  std::vector<uint8_t> RowFromTop(int y) {
    const uint8_t* row = Header().RowFromTop(y);
    return {row, row + Header().Stride()};
  }
  std::vector<uint8_t> PaletteEntry(uint32_t i) {
    const uint8_t* e = Header().Palette() + 4 * i;
    return {e, e + 4};
  }
};

Decoded Load(const std::vector<uint8_t>& file) {
  // New slots for each call, so nothing is left over from an earlier load; the picture is copied
  // out before they go out of scope.
  BufferSlots slots;
  Decoded d;
  d.result = LoadTiff(slots, file.data(), file.size());
  if (d.result == kTiffDecoded) {
    const uint8_t* block = slots.GetSlot(SlotId::Picture, 0);
    d.block.assign(block, block + PictureHeader(const_cast<uint8_t*>(block)).TotalSize());
  }
  return d;
}

// Bytes counting up from start and wrapping after 255: Ramp(300) holds 0 at index 255 and 1 at
// index 256. Starting at 1 keeps short ramps free of zeros, so decoded bytes can be told from rows
// left zero.
std::vector<uint8_t> Ramp(size_t n, int start = 1) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(start + static_cast<int>(i));
  return v;
}

// Starts a directory for an uncompressed 8-bit grey picture with one strip.
B& GreyDirectory(B& b, uint32_t width, uint32_t height, uint32_t strip, uint32_t count,
                 uint16_t sizeType = B::kShort) {
  // The builder is returned with this directory still the newest, so further Entry calls add to
  // it.
  return b.Directory()
      .Entry(256, sizeType, {width})
      .Entry(257, sizeType, {height})
      .Entry(258, B::kShort, {8})
      .Entry(262, B::kShort, {1})
      .Entry(273, B::kLong, {strip})
      .Entry(279, B::kLong, {count});
}

// An uncompressed 8-bit grey picture of width x height with its bytes 1, 2, 3, ... in one
// strip (at most 4096 bytes of it); extra(builder) adds entries at the end of the directory.
std::vector<uint8_t> GreyFile(uint32_t width, uint32_t height, bool big = false,
                              uint16_t sizeType = B::kShort,
                              const std::function<void(B&)>& extra = nullptr) {
  B b(big);
  // The product must fit 32 bits: 65535 x 65535 is 4294836225, just below 2^32, and is then cut to
  // 4096, so a small file can declare a huge picture.
  const uint32_t bytes = width * height < 4096 ? width * height : 4096;
  GreyDirectory(b, width, height, b.Blob(Ramp(bytes)), bytes, sizeType);
  // Runs after the standard entries, so a tag given again here comes later in the directory. The
  // tests below rely on the later entry winning, as when 258 changes from 8 to 4 bits.
  if (extra) extra(b);
  return b.Build();
}

TEST(TiffDirectory, ByteOrdersAndFieldTypesDecodeAlike) {
  for (bool big : {false, true}) {
    for (uint16_t type : {B::kShort, B::kLong}) {
      // 640 is 0x0280, which in the wrong byte order would be 0x8002. A big-endian SHORT takes the
      // first two bytes of the value field, 02 80 00 00, which read as a LONG would be 0x02800000.
      Decoded d = Load(GreyFile(640, 2, big, type));
      ASSERT_EQ(d.result, kTiffDecoded) << big << type;
      EXPECT_EQ(d.Header().Width(), 640);
      EXPECT_EQ(d.Header().Height(), 2);
      EXPECT_EQ(d.Header().BitsPerPixel(), 8);
      EXPECT_EQ(d.RowFromTop(0)[0], 1);
      EXPECT_EQ(d.RowFromTop(1)[639], static_cast<uint8_t>(1280));
    }
  }
}

TEST(TiffDirectory, HeaderRefusals) {
  // A plain literal ends at its first NUL here, so "IM*\0" is three bytes long; the forms with an
  // explicit length of 4 keep the zero. "II" alone has a good byte order mark and fails at the
  // next check, for 42.
  const struct {
    std::string bytes;
    int result;
  } cases[] = {
      {"", kTiffNoByteOrderMark},       {"I", kTiffNoByteOrderMark},
      {"IM*\0", kTiffNoByteOrderMark},  {"BM\x2A\0", kTiffNoByteOrderMark},
      {"II", kTiffNotFortyTwo},         {std::string("II\x2B\0", 4), kTiffNotFortyTwo},
      {std::string("MM\x2A\0", 4), kTiffNotFortyTwo},  // big-endian 42 is 00 2A
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> file(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(Load(file).result, c.result) << c.bytes.size();
  }
  // A valid header without any directory has no usable tags.
  EXPECT_EQ(Load({'M', 'M', 0, 42, 0, 0, 0, 0}).result, kTiffMissingTag);
}

TEST(TiffDirectory, CompressionsOutsideTheSetAreRefused) {
  for (uint32_t compression : {3u, 4u, 6u, 32771u, 34925u}) {
    const auto file = GreyFile(4, 2, false, B::kShort,
                               [&](B& b) { b.Entry(259, B::kShort, {compression}); });
    EXPECT_EQ(Load(file).result, kTiffUnsupportedCompression) << compression;
  }
}

TEST(TiffDirectory, MissingRequiredTagsAreRefused) {
  for (int tag : {256, 257, 262, 273, 279}) {
    B b;
    const uint32_t strip = b.Blob(Ramp(8));
    b.Directory();
    const std::pair<uint16_t, uint32_t> entries[] = {
        {256, 4}, {257, 2}, {262, 1}, {273, strip}, {279, 8}};
    for (const auto& [t, v] : entries) {
      // One tag is left out each round while the other four stay, so the refusal can be laid to
      // that tag.
      if (t != tag) b.Entry(t, B::kLong, {v});
    }
    EXPECT_EQ(Load(b.Build()).result, kTiffMissingTag) << tag;
  }
  // A palette picture needs a colour map, inside the file.
  const auto noMap = GreyFile(4, 2, false, B::kShort,
                              [](B& b) { b.Entry(262, B::kShort, {kTiffPalette}); });
  EXPECT_EQ(Load(noMap).result, kTiffMissingTag);
  // 768 SHORTs are the 3 x 256 values of an 8-bit map. RawEntry is needed because Build would
  // place real values inside the file. The map would end at 0x7FFFFFF0 + 1536 = 0x800005F0, past
  // the signed 32-bit range.
  const auto mapOutside = GreyFile(4, 2, false, B::kShort, [](B& b) {
    b.Entry(262, B::kShort, {kTiffPalette}).RawEntry(320, B::kShort, 768, 0x7FFFFFF0);
  });
  EXPECT_EQ(Load(mapOutside).result, kTiffMissingTag);
}

TEST(TiffDirectory, LayoutsOutsideTheSubsetAreRefused) {
  // Each case overrides or adds tags on a valid 4 x 2 grey picture. The strip keeps its 8 bytes
  // even where a layout needs more; a short strip leaves zeros and is no reason to refuse, so the
  // layout is what gets tested.
  const struct {
    const char* what;
    std::function<void(B&)> extra;
  } cases[] = {
      {"2-bit grey", [](B& b) { b.Entry(258, B::kShort, {2}); }},
      {"12-bit grey", [](B& b) { b.Entry(258, B::kShort, {12}); }},
      {"grey with alpha", [](B& b) { b.Entry(258, B::kShort, {8, 8}); }},
      {"four samples", [](B& b) { b.Entry(258, B::kShort, {8, 8, 8, 8}); }},
      {"RGB of mixed sizes",
       [](B& b) { b.Entry(258, B::kShort, {8, 16, 8}).Entry(262, B::kShort, {2}); }},
      {"4-bit RGB",
       [](B& b) { b.Entry(258, B::kShort, {4, 4, 4}).Entry(262, B::kShort, {2}); }},
      {"extra samples not described",
       [](B& b) { b.Entry(258, B::kShort, {8, 8, 8, 8}).Entry(262, B::kShort, {2}); }},
      {"palette with alpha",
       [](B& b) {
         // 338 describes the extra sample, so the refusal comes from pairing it with a palette.
         b.Entry(258, B::kShort, {8, 8}).Entry(262, B::kShort, {3}).Entry(338, B::kShort, {2});
       }},
      {"4-bit grey with alpha",
       [](B& b) { b.Entry(258, B::kShort, {4, 4}).Entry(338, B::kShort, {2}); }},
      {"three samples with a palette",
       [](B& b) { b.Entry(258, B::kShort, {8, 8, 8}).Entry(262, B::kShort, {3}); }},
      {"three samples of YCbCr",
       [](B& b) { b.Entry(258, B::kShort, {8, 8, 8}).Entry(262, B::kShort, {6}); }},
      {"three samples of grey",
       [](B& b) { b.Entry(258, B::kShort, {8, 8, 8}).Entry(262, B::kShort, {1}); }},
      {"separate planes",
       [](B& b) {
         // Three 8-bit samples with photometric 2 decode on their own, as RgbIsStoredBlueGreenRed
         // shows, so 284 is what makes this case fail.
         b.Entry(258, B::kShort, {8, 8, 8}).Entry(262, B::kShort, {2}).Entry(284, B::kShort, {2});
       }},
      {"samples per pixel disagrees", [](B& b) { b.Entry(277, B::kShort, {3}); }},
      {"reversed bit order", [](B& b) { b.Entry(266, B::kShort, {2}); }},
      {"CCITT at 8 bits", [](B& b) { b.Entry(259, B::kShort, {2}); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(GreyFile(4, 2, false, B::kShort, c.extra)).result, kTiffOutsideSubset)
        << c.what;
  }
  // Tags that say what the decoder does anyway are accepted.
  const auto plain = GreyFile(4, 2, false, B::kShort, [](B& b) {
    b.Entry(277, B::kShort, {1}).Entry(317, B::kShort, {1}).Entry(266, B::kShort, {1});
  });
  EXPECT_EQ(Load(plain).result, kTiffDecoded);
}

TEST(TiffDirectory, TooLargePictureIsRefused) {
  // Only 4096 bytes of pixels are in the file, so the refusal has to come from the declared size.
  EXPECT_EQ(Load(GreyFile(65535, 65535, false, B::kLong)).result, kTiffNoPicture);
  const auto zeroWidth = GreyFile(4, 2, false, B::kShort, [](B& b) { b.Entry(256, B::kShort, {0}); });
  EXPECT_EQ(Load(zeroWidth).result, kTiffNoPicture);
}

TEST(TiffDirectory, LaterDirectoriesReplaceTags) {
  B b;
  const uint32_t first = b.Blob(Ramp(8));
  const uint32_t second = b.Blob(Ramp(6, 100));
  GreyDirectory(b, 4, 2, first, 8);
  // BitsPerSample and 262 are not repeated, so this decodes only if tags carry over from the first
  // directory. The second strip starts at offset 16, after the 8-byte header and 8 bytes of the
  // first.
  b.Directory()
      .Entry(256, B::kShort, {3})
      .Entry(257, B::kShort, {2})
      .Entry(273, B::kLong, {second})
      .Entry(279, B::kLong, {6});
  Decoded d = Load(b.Build());
  ASSERT_EQ(d.result, kTiffDecoded);
  EXPECT_EQ(d.Header().Width(), 3);
  EXPECT_EQ(d.Header().BitsPerPixel(), 8);  // BitsPerSample kept from the first directory
  EXPECT_EQ(d.RowFromTop(0), (std::vector<uint8_t>{100, 101, 102, 0}));
  EXPECT_EQ(d.RowFromTop(1), (std::vector<uint8_t>{103, 104, 105, 0}));
}

TEST(TiffDirectory, ChainsThatLoopStopAtTheFirstReturn) {
  // Directory 0 -> 1 -> 2 -> 1: every directory is read once, directory 2's width wins.
  B b;
  // 16 bytes are enough for two rows at each of the widths 2, 5 and 7 (4, 10 and 14 bytes), so the
  // strip is never short.
  GreyDirectory(b, 2, 2, b.Blob(Ramp(16)), 16);
  b.Directory().Entry(256, B::kShort, {5});
  b.Directory().Entry(256, B::kShort, {7});
  // Link indexes an existing directory, so it has to follow the Directory calls.
  b.Link(2, 1);
  Decoded d = Load(b.Build());
  ASSERT_EQ(d.result, kTiffDecoded);
  EXPECT_EQ(d.Header().Width(), 7);

  const auto self = GreyFile(4, 2, false, B::kShort, [](B& builder) { builder.Link(0, 0); });
  EXPECT_EQ(Load(self).result, kTiffDecoded);
}

TEST(TiffDirectory, StripArraysInTheValueFieldAndRowsPerStrip) {
  // Two strips of one row: both offsets and both counts are SHORT pairs inside their entries.
  B b;
  // The blobs land at offsets 8 and 11. Their different values would show strips taken in the
  // wrong order.
  const uint32_t top = b.Blob({10, 11, 12});
  const uint32_t bottom = b.Blob({20, 21, 22});
  b.Directory()
      .Entry(256, B::kShort, {3})
      .Entry(257, B::kShort, {2})
      .Entry(258, B::kShort, {8})
      .Entry(262, B::kShort, {1})
      .Entry(273, B::kShort, {top, bottom})
      .Entry(278, B::kShort, {1})
      .Entry(279, B::kShort, {3, 3});
  Decoded d = Load(b.Build());
  ASSERT_EQ(d.result, kTiffDecoded);
  EXPECT_EQ(d.RowFromTop(0), (std::vector<uint8_t>{10, 11, 12, 0}));
  EXPECT_EQ(d.RowFromTop(1), (std::vector<uint8_t>{20, 21, 22, 0}));
}

TEST(TiffDirectory, StripsOutsideTheFileLeaveRowsZero) {
  // The strip starts at offset 8, so adding the count 0xFFFFFFFF in 32 bits would wrap to 7 and
  // seem to lie inside the file. With two strips but one offset, the first strip's 4 bytes fill
  // the top row and the second has no place to read from. Rows of 4 bytes need no padding.
  const struct {
    const char* what;
    std::function<void(B&)> extra;
    std::vector<uint8_t> top, bottom;
  } cases[] = {
      {"no RowsPerStrip: one strip", nullptr, {1, 2, 3, 4}, {5, 6, 7, 8}},
      {"RowsPerStrip 0: one strip", [](B& b) { b.Entry(278, B::kShort, {0}); }, {1, 2, 3, 4},
       {5, 6, 7, 8}},
      {"offset past the end", [](B& b) { b.Entry(273, B::kLong, {0xFFFFFF00}); }, {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {"count past the end is cut", [](B& b) { b.Entry(279, B::kLong, {0xFFFFFFFF}); },
       {1, 2, 3, 4}, {5, 6, 7, 8}},
      {"two strips but one offset",
       [](B& b) { b.Entry(278, B::kShort, {1}).Entry(279, B::kLong, {4}); }, {1, 2, 3, 4},
       {0, 0, 0, 0}},
      {"strip longer than the picture", [](B& b) { b.Entry(257, B::kShort, {1}); },
       {1, 2, 3, 4}, {}},
  };
  for (const auto& c : cases) {
    Decoded d = Load(GreyFile(4, 2, false, B::kShort, c.extra));
    ASSERT_EQ(d.result, kTiffDecoded) << c.what;
    EXPECT_EQ(d.RowFromTop(0), c.top) << c.what;
    // An empty bottom marks the one-row picture, where row 1 would lie outside the block.
    if (!c.bottom.empty()) {
      EXPECT_EQ(d.RowFromTop(1), c.bottom) << c.what;
    }
  }
}

TEST(TiffDirectory, ReusedPictureSlotKeepsNoOldBytes) {
  // Rows of 5 bytes in a stride of 8: a full picture first, then one whose strip stops in
  // its second row, decoded into the same slot.
  BufferSlots slots;
  // Load would not do here: it makes new slots each time and could not show leftovers.
  const auto full = GreyFile(5, 3);
  ASSERT_EQ(LoadTiff(slots, full.data(), full.size()), kTiffDecoded);
  // Only 7 of the 15 bytes are declared: all of row 0, two bytes of row 1 and none of row 2, where
  // the first picture had left 11 to 15.
  const auto cut = GreyFile(5, 3, false, B::kShort, [](B& b) { b.Entry(279, B::kLong, {7}); });
  ASSERT_EQ(LoadTiff(slots, cut.data(), cut.size()), kTiffDecoded);
  PictureHeader header(slots.GetSlot(SlotId::Picture, 0));
  ASSERT_EQ(header.Stride(), 8u);
  const std::vector<uint8_t> rows[] = {{1, 2, 3, 4, 5, 0, 0, 0}, {6, 7, 0, 0, 0, 0, 0, 0}, {}};
  for (int y = 0; y < 3; ++y) {
    const uint8_t* row = header.RowFromTop(y);
    const std::vector<uint8_t> expected = rows[y].empty() ? std::vector<uint8_t>(8) : rows[y];
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), expected) << "row " << y;
  }
}

TEST(TiffDirectory, PalettesByDepthAndPhotometric) {
  using Entry = std::vector<uint8_t>;
  // Grey levels are spread over 0 to 255: at 4 bits a step is 255 / 15 = 17, so index 1 gives 17,
  // and with white as zero index 14 gives (15 - 14) x 17 = 17.
  const struct {
    const char* what;
    uint32_t bits, photometric;
    std::vector<std::pair<uint32_t, Entry>> entries;  // index, blue-green-red-0
  } cases[] = {
      {"bilevel, white is zero", 1, 0, {{0, {255, 255, 255, 0}}, {1, {0, 0, 0, 0}}}},
      {"bilevel, black is zero", 1, 1, {{0, {0, 0, 0, 0}}, {1, {255, 255, 255, 0}}}},
      {"bilevel, RGB value", 1, 2, {{0, {0, 0, 0, 0}}, {1, {255, 255, 255, 0}}}},
      {"4-bit grey", 4, 1, {{0, {0, 0, 0, 0}}, {1, {17, 17, 17, 0}}, {15, {255, 255, 255, 0}}}},
      {"4-bit white is zero", 4, 0, {{0, {255, 255, 255, 0}}, {14, {17, 17, 17, 0}}}},
      {"8-bit grey", 8, 1, {{0, {0, 0, 0, 0}}, {200, {200, 200, 200, 0}}}},
      {"8-bit white is zero", 8, 0, {{0, {255, 255, 255, 0}}, {255, {0, 0, 0, 0}}}},
  };
  for (const auto& c : cases) {
    const auto file = GreyFile(4, 2, false, B::kShort, [&](B& b) {
      b.Entry(258, B::kShort, {c.bits}).Entry(262, B::kShort, {c.photometric});
    });
    Decoded d = Load(file);
    ASSERT_EQ(d.result, kTiffDecoded) << c.what;
    EXPECT_EQ(d.Header().BitsPerPixel(), c.bits);
    // Pixels follow 54 header bytes and 2^bits palette entries of 4 bytes: offset 62, 118 or 1078
    // for 1, 4 or 8 bits.
    EXPECT_EQ(d.Header().PixelOffset(), 54u + (4u << c.bits)) << c.what;
    for (const auto& [i, entry] : c.entries) EXPECT_EQ(d.PaletteEntry(i), entry) << c.what << i;
  }
}

TEST(TiffDirectory, FourBitColourMapTakesHighBytes) {
  for (bool big : {false, true}) {
    B b(big);
    // All 16 reds come first, then the greens, then the blues. The low bytes differ from the high
    // ones, so using the wrong half shows: red 15 is 0xF0AB and must give F0, while blue 15 is
    // 0xFFFF - 0xFF00 = 0x00FF and must give 00.
    std::vector<uint32_t> map(48);
    for (uint32_t i = 0; i < 16; ++i) {
      map[i] = 0x1000 * i + 0xAB;       // red
      map[16 + i] = 0x0F00 + 0x10 * i;  // green
      map[32 + i] = 0xFFFF - 0x1100 * i;  // blue
    }
    const uint32_t strip = b.Blob({0x01, 0xEF});
    b.Directory()
        .Entry(256, B::kShort, {4})
        .Entry(257, B::kShort, {1})
        .Entry(258, B::kShort, {4})
        .Entry(262, B::kShort, {kTiffPalette})
        .Entry(273, B::kLong, {strip})
        .Entry(279, B::kLong, {2})
        .Entry(320, B::kShort, map);
    Decoded d = Load(b.Build());
    ASSERT_EQ(d.result, kTiffDecoded);
    EXPECT_EQ(d.PaletteEntry(0), (std::vector<uint8_t>{0xFF, 0x0F, 0x00, 0}));
    EXPECT_EQ(d.PaletteEntry(15), (std::vector<uint8_t>{0x00, 0x0F, 0xF0, 0}));
    // Four 4-bit pixels fill two bytes, kept in their order; the other two are padding.
    EXPECT_EQ(d.RowFromTop(0), (std::vector<uint8_t>{0x01, 0xEF, 0, 0}));
  }
}

TEST(TiffDirectory, RgbIsStoredBlueGreenRed) {
  // The file's byte order applies to tag values; the 8-bit samples are single bytes and must come
  // out the same in either order.
  B b(true);
  const uint32_t strip = b.Blob({10, 20, 30, 40, 50, 60});
  b.Directory()
      .Entry(256, B::kShort, {1})
      .Entry(257, B::kShort, {2})
      .Entry(258, B::kShort, {8, 8, 8})
      .Entry(262, B::kShort, {2})
      .Entry(273, B::kLong, {strip})
      .Entry(279, B::kLong, {6});
  Decoded d = Load(b.Build());
  ASSERT_EQ(d.result, kTiffDecoded);
  EXPECT_EQ(d.Header().BitsPerPixel(), 24);
  EXPECT_EQ(d.Header().PixelOffset(), 54u);
  EXPECT_EQ(d.RowFromTop(0), (std::vector<uint8_t>{30, 20, 10, 0}));
  EXPECT_EQ(d.RowFromTop(1), (std::vector<uint8_t>{60, 50, 40, 0}));
}

TEST(TiffDirectory, RgbRowsOfEveryWidthTurnAroundAlikeAtEveryCpuLevel) {
  // Widths 1 to 40 end the five-pixel shuffles and the plain loops at every remainder. The strip
  // ends inside the third row, in the middle of a pixel; that row is turned around with its
  // zeros, the fourth stays zero.
  for (const CpuLevel level : {CpuLevel::Sse2, CpuLevel::Avx2}) {
    const ScopedCpuLevel cap(level);
    for (uint32_t width = 1; width <= 40; ++width) {
      const uint32_t rowBytes = 3 * width;
      // Two full rows plus a bit over half of the third. The remainder is never a multiple of 3:
      // at width 1 it is 2 bytes, at width 2 it is 4, at width 40 it is 61.
      const uint32_t count = 2 * rowBytes + rowBytes / 2 + 1;
      const std::vector<uint8_t> ramp = Ramp(count);
      B b;
      const uint32_t strip = b.Blob(ramp);
      b.Directory()
          .Entry(256, B::kShort, {width})
          .Entry(257, B::kShort, {4})
          .Entry(258, B::kShort, {8, 8, 8})
          .Entry(262, B::kShort, {2})
          .Entry(273, B::kLong, {strip})
          .Entry(279, B::kLong, {count});
      Decoded d = Load(b.Build());
      ASSERT_EQ(d.result, kTiffDecoded);
      // Byte i of the picture as the strip supplies it, or zero past its end. At width 1 the count
      // is 8, so the third row has 7 and 8 but no blue, and must read 0, 8, 7 and a padding zero.
      const auto stored = [&](uint32_t i) { return i < count ? ramp[i] : uint8_t{0}; };
      for (int y = 0; y < 4; ++y) {
        // Starts as zeros over the whole stride, so padding is compared too and a shuffle that
        // writes past the last pixel of a row is noticed.
        std::vector<uint8_t> expected(d.Header().Stride(), 0);
        for (uint32_t x = 0; x < width; ++x) {
          const uint32_t pixel = static_cast<uint32_t>(y) * rowBytes + 3 * x;
          expected[3 * x] = stored(pixel + 2);
          expected[3 * x + 1] = stored(pixel + 1);
          expected[3 * x + 2] = stored(pixel);
        }
        ASSERT_EQ(d.RowFromTop(y), expected) << "width " << width << " row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace lumio::test
