// Damaged, cut and oversized files: refused with their result code or shown as far as their
// data goes, the rest black; never a read or write outside the file or the picture.
#include <gtest/gtest.h>

#include <string>

#include "png_file.h"
#include "tiff/decoded_rgb.h"

namespace lumio::test {
namespace {

RgbRaster Reference(const std::string& stem) {
  return ReadNetpbm(std::string(LUMIO_FIXTURES) + "/png/" + stem + ".ppm");
}

RgbRaster DecodedRgb(BufferSlots& slots) { return PictureToRgb(slots.GetSlot(SlotId::Picture, 0)); }

// Rows that match the reference from the top, the rest all black.
int RowsShown(const RgbRaster& decoded, const RgbRaster& expected) {
  const size_t rowBytes = 3 * static_cast<size_t>(decoded.width);
  int shown = 0;
  while (shown < decoded.height &&
         std::equal(decoded.rgb.begin() + shown * rowBytes,
                    decoded.rgb.begin() + (shown + 1) * rowBytes,
                    expected.rgb.begin() + shown * rowBytes)) {
    ++shown;
  }
  for (size_t i = shown * rowBytes; i < decoded.rgb.size(); ++i) {
    if (decoded.rgb[i] != 0) return -1;
  }
  return shown;
}

TEST(PngHostile, CutFilesShowTheirWholeRowsAndTheRestBlack) {
  for (const char* stem : {"pil_rgb8", "im_palette8", "ff_rgba64be_paeth", "im_grey4"}) {
    const Bytes whole = ReadPngFixture(stem);
    const RgbRaster expected = Reference(stem);
    const size_t idat = FindChunk(whole, "IDAT");
    int previous = 0;
    for (size_t cut = idat; cut <= whole.size(); cut += 7) {
      BufferSlots slots;
      const Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
      ASSERT_EQ(Decode(slots, file), kPngDecoded) << stem << " cut at " << cut;
      const int shown = RowsShown(DecodedRgb(slots), expected);
      ASSERT_GE(shown, previous) << stem << " cut at " << cut;  // -1 fails here too
      previous = shown;
    }
    EXPECT_EQ(previous, expected.height) << stem;
  }
}

TEST(PngHostile, CutInterlacedFilesNeverFail) {
  const Bytes whole = ReadPngFixture("im_rgba16_adam7");
  for (size_t cut = 0; cut <= whole.size(); cut += 5) {
    BufferSlots slots;
    const Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    const int result = Decode(slots, file);
    EXPECT_EQ(result, cut < 8 ? kPngNoSignature : cut < 33 ? kPngNoHeader : kPngDecoded) << cut;
  }
}

TEST(PngHostile, RefusalsByCode) {
  const Bytes rgb = ReadPngFixture("pil_rgb8");
  const Bytes palette = ReadPngFixture("im_palette8");
  Bytes badSignature = rgb;
  badSignature[1] = 'p';
  Bytes badHeaderCrc = rgb;
  badHeaderCrc[32] ^= 1;
  Bytes badPaletteCrc = palette;
  badPaletteCrc[FindChunk(palette, "PLTE") + 9] ^= 1;
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  const Case cases[] = {
      {"signature", badSignature, kPngNoSignature},
      {"IHDR not first", WithoutChunk(rgb, "IHDR"), kPngNoHeader},
      {"IHDR CRC", badHeaderCrc, kPngDamagedChunk},
      {"PLTE CRC", badPaletteCrc, kPngDamagedChunk},
      {"width 0", WithHeader(rgb, 0, 23, 8, 2), kPngBadHeader},
      {"height 2^31", WithHeader(rgb, 37, 0x80000000u, 8, 2), kPngBadHeader},
      {"depth 3", WithHeader(rgb, 37, 23, 3, 0), kPngBadHeader},
      {"RGB at 4 bits", WithHeader(rgb, 37, 23, 4, 2), kPngBadHeader},
      {"palette at 16 bits", WithHeader(palette, 37, 23, 16, 3), kPngBadHeader},
      {"colour type 1", WithHeader(rgb, 37, 23, 8, 1), kPngBadHeader},
      {"interlace 2", WithHeader(rgb, 37, 23, 8, 2, 2), kPngBadHeader},
      {"compression 1", WithHeader(rgb, 37, 23, 8, 2, 0, 1), kPngBadHeader},
      {"no PLTE", WithoutChunk(palette, "PLTE"), kPngNoPalette},
      {"PLTE of 4 bytes", InsertedBefore(WithoutChunk(palette, "PLTE"), "IDAT",
                                         Chunk("PLTE", {1, 2, 3, 4})), kPngNoPalette},
      {"unknown critical chunk", InsertedBefore(rgb, "IDAT", Chunk("QUUX", {1})),
       kPngUnknownCritical},
  };
  for (const Case& c : cases) {
    BufferSlots slots;
    EXPECT_EQ(Decode(slots, c.file), c.result) << c.what;
  }
}

TEST(PngHostile, AncillaryChunksAreReadPastEvenDamaged) {
  Bytes file = InsertedBefore(ReadPngFixture("pil_rgb8"), "IDAT", Chunk("quUX", {1, 2, 3}));
  file[FindChunk(file, "quUX") + 9] ^= 0xFF;  // its data, so its CRC no longer fits
  BufferSlots slots;
  ASSERT_EQ(Decode(slots, file), kPngDecoded);
  EXPECT_EQ(DecodedRgb(slots).rgb, Reference("pil_rgb8").rgb);
}

TEST(PngHostile, ImageDataFailingItsCrcIsNotShown) {
  // The last byte of the zlib stream's checksum, which inflate does not need for the rows.
  Bytes file = ReadPngFixture("pil_rgb8");
  const size_t idat = FindChunk(file, "IDAT");
  file[idat + 8 + LoadBe32(&file[idat]) - 1] ^= 1;
  BufferSlots slots;
  ASSERT_EQ(Decode(slots, file), kPngDecoded);
  EXPECT_EQ(RowsShown(DecodedRgb(slots), Reference("pil_rgb8")), 0);
}

TEST(PngHostile, PicturesAboveTheCapAreRefusedBeforeAnySlot) {
  for (const auto& [width, height, colourType] :
       {std::tuple{100000u, 100000u, uint8_t{2}}, std::tuple{0x7FFFFFFFu, 1u, uint8_t{6}},
        std::tuple{30000u, 20000u, uint8_t{3}}}) {
    BufferSlots slots;
    const Bytes file = WithHeader(ReadPngFixture("im_palette8"), width, height, 8, colourType);
    EXPECT_EQ(Decode(slots, file), kPngNoPicture) << width << " x " << height;
    EXPECT_EQ(slots.Capacity(SlotId::Picture), 0u);
    EXPECT_EQ(slots.Capacity(SlotId::Conversion), 0u);
  }
}

// A header that declares fewer rows or columns than the data holds: the data beyond them is
// not written anywhere (the sanitizer build would see it) and the rows held are shown.
TEST(PngHostile, DataBeyondThePictureStops) {
  const RgbRaster expected = Reference("pil_rgb8");
  BufferSlots slots;
  ASSERT_EQ(Decode(slots, WithHeader(ReadPngFixture("pil_rgb8"), 37, 9, 8, 2)), kPngDecoded);
  const RgbRaster decoded = DecodedRgb(slots);
  ASSERT_EQ(decoded.height, 9);
  EXPECT_TRUE(std::equal(decoded.rgb.begin(), decoded.rgb.end(), expected.rgb.begin()));
  BufferSlots narrow;
  EXPECT_EQ(Decode(narrow, WithHeader(ReadPngFixture("im_rgba16_adam7"), 5, 3, 16, 6, 1)),
            kPngDecoded);
}

// Rows are inflated in batches of 64 KiB: a picture of 7-byte rows (two RGB pixels) and
// 30000 rows, each Up-filtered by the same deltas, crosses several batch boundaries with the row
// above carried over.
TEST(PngHostile, RowsAboveCarryAcrossBatches) {
  constexpr int kHeight = 30000;
  Bytes rows;
  for (int y = 0; y < kHeight; ++y) rows.insert(rows.end(), {2, 1, 2, 3, 4, 5, 6});
  BufferSlots slots;
  ASSERT_EQ(Decode(slots, MakePng(2, kHeight, 8, 2, rows)), kPngDecoded);
  const RgbRaster decoded = DecodedRgb(slots);
  for (int y = 0; y < kHeight; ++y) {
    for (int i = 0; i < 6; ++i) {
      ASSERT_EQ(decoded.rgb[6 * y + i], static_cast<uint8_t>((y + 1) * (i + 1))) << y;
    }
  }
}

// Filter type 5 in the third row ends the picture there.
TEST(PngHostile, UnknownFilterTypeEndsThePicture) {
  Bytes rows;
  for (int y = 0; y < 4; ++y) {
    rows.push_back(y == 2 ? 5 : 0);
    for (int x = 0; x < 6; ++x) rows.push_back(static_cast<uint8_t>(40 * y + x + 1));
  }
  BufferSlots slots;
  ASSERT_EQ(Decode(slots, MakePng(2, 4, 8, 2, rows)), kPngDecoded);
  const RgbRaster decoded = DecodedRgb(slots);
  EXPECT_EQ(decoded.rgb[0], 1);
  EXPECT_EQ(decoded.rgb[6 + 5], 46);
  for (size_t i = 12; i < decoded.rgb.size(); ++i) EXPECT_EQ(decoded.rgb[i], 0) << i;
}

// A full palette without black: the rows not decoded take the darkest entry.
TEST(PngHostile, MissingPaletteRowsTakeTheDarkestEntry) {
  Bytes plte;
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<uint8_t>(i == 77 ? 3 : 10 + i % 200);
    plte.insert(plte.end(), {level, level, static_cast<uint8_t>(level + 1)});
  }
  const Bytes file = MakePng(3, 2, 8, 3, {0, 1, 2, 3}, Chunk("PLTE", plte));  // one row of two
  BufferSlots slots;
  ASSERT_EQ(Decode(slots, file), kPngDecoded);
  const PictureHeader picture(slots.GetSlot(SlotId::Picture, 0));
  EXPECT_EQ(picture.RowFromTop(0)[2], 3);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.RowFromTop(1)[x], 77);
}

TEST(PngHostile, DamagedDeflateDataIsShownAsFarAsItGoes) {
  const Bytes whole = ReadPngFixture("im_rgb8_adam7");
  const size_t idat = FindChunk(whole, "IDAT");
  const uint32_t length = LoadBe32(&whole[idat]);
  for (uint32_t at = 0; at < length; at += 13) {
    Bytes data(whole.begin() + static_cast<std::ptrdiff_t>(idat + 8),
               whole.begin() + static_cast<std::ptrdiff_t>(idat + 8 + length));
    data[at] ^= 0x5A;
    Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(idat));
    const Bytes chunk = Chunk("IDAT", data);
    file.insert(file.end(), chunk.begin(), chunk.end());
    BufferSlots slots;
    EXPECT_EQ(Decode(slots, file), kPngDecoded) << at;
  }
}

}  // namespace
}  // namespace lumio::test
