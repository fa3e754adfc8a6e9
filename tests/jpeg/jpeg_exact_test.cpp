// Hand-written streams whose pixels are worked out from the decoding arithmetic: the colour
// conversion and its clamping, the rounding of grey, the inverse transform's constants, the
// chroma replication of 4:2:0, and 16-bit quantisation tables. Every route and every vector
// level the processor has must give exactly these bytes.
#include <gtest/gtest.h>

#include <string>

#include "base/cpu_features.h"
#include "jpeg_hand_stream.h"

namespace lumio::test {
namespace {

using Triple = std::array<uint8_t, 3>;

Triple PixelAt(const Rgb& rgb, int32_t x, int32_t y) {
  const uint8_t* p = rgb.At(x, y);
  return {p[0], p[1], p[2]};
}

// Decodes by both routes at every vector level up to the detected one and hands each result
// to check, named by its level.
template <class Check>
void OnEveryRoute(const Bytes& jpeg, Check check) {
  for (int level = 0; level <= static_cast<int>(DetectedCpuFeatures().level); ++level) {
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    const Decoded d = DecodeBoth(jpeg);
    ASSERT_EQ(d.result, kJpegDecoded);
    check(d, CpuLevelName(static_cast<CpuLevel>(level)));
  }
}

// Every pixel of the picture is the same.
void ExpectFlat(const Rgb& rgb, Triple expected, const std::string& what) {
  for (int32_t y = 0; y < rgb.height; ++y) {
    for (int32_t x = 0; x < rgb.width; ++x) {
      ASSERT_EQ(PixelAt(rgb, x, y), expected) << what << " at " << x << "," << y;
    }
  }
}

HandStream OneColourBlock(int y, int cb, int cr, uint16_t q) {
  HandStream h;
  h.components = {HandComponent{}, HandComponent{}, HandComponent{}};
  h.tables = {std::vector<uint16_t>(64, q)};
  h.blocks = {{{0, y}}, {{0, cb}}, {{0, cr}}};
  return h;
}

TEST(JpegExact, DcOnlyBlocksGiveTheConversionFormulasBytes) {
  // Quantiser 8 makes DC 64 a sample of 64; quantiser 4 makes DC 255 a luminance of 127.5.
  struct Case {
    const char* what;
    int y, cb, cr;
    uint16_t q;
    Triple rgb;
  };
  const Case cases[] = {
      {"red difference 64", 0, 0, 64, 8, {218, 82, 128}},
      {"blue difference 64", 0, 64, 0, 8, {128, 106, 241}},
      {"luminance 127.5 reaches white", 255, 0, 0, 4, {255, 255, 255}},
      {"luminance 127", 254, 0, 0, 4, {255, 255, 255}},
      {"luminance 400 stays white", 800, 0, 0, 4, {255, 255, 255}},
      {"luminance -127.5", -255, 0, 0, 4, {1, 1, 1}},
      {"luminance -128 reaches black", -256, 0, 0, 4, {0, 0, 0}},
      {"luminance -400 stays black", -800, 0, 0, 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    OnEveryRoute(WriteHandStream(OneColourBlock(c.y, c.cb, c.cr, c.q)),
                 [&](const Decoded& d, const char* level) {
                   ExpectFlat(d.rgb, c.rgb, std::string(c.what) + " " + level);
                 });
  }
}

TEST(JpegExact, ColourConstantsArePinnedByPixelsOnARoundingEdge) {
  // Six 4:4:4 MCUs, DC only at quantiser 1, each with a channel so close to a whole level
  // that moving any conversion constant by one changes a byte.
  struct Mcu {
    int y, cb, cr;
    Triple rgb;
  };
  const Mcu mcus[] = {{-81, 518, 651, {232, 38, 233}},   {526, -535, -210, {157, 236, 75}},
                      {473, -48, -39, {180, 193, 177}},  {-189, -418, -296, {53, 149, 12}},
                      {-144, -16, 505, {199, 66, 106}},  {462, -472, -330, {128, 235, 81}}};
  HandStream h;
  h.width = 48;
  h.components = {HandComponent{}, HandComponent{}, HandComponent{}};
  for (const Mcu& m : mcus) h.blocks.insert(h.blocks.end(), {{{0, m.y}}, {{0, m.cb}}, {{0, m.cr}}});
  OnEveryRoute(WriteHandStream(h), [&](const Decoded& d, const char* level) {
    for (int n = 0; n < 6; ++n) {
      for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 8 * n; x < 8 * n + 8; ++x) {
          ASSERT_EQ(PixelAt(d.rgb, x, y), mcus[n].rgb) << level << " MCU " << n;
        }
      }
    }
  });
}

TEST(JpegExact, GreyIsTheRoundedLuminance) {
  // Quantiser 1: DC 84 is a luminance of 10.5, 138.5 + 0.5 after the level shift.
  for (const auto& [dc, grey] : {std::pair{84, uint8_t{139}}, std::pair{-84, uint8_t{118}},
                                 std::pair{3, uint8_t{128}}, std::pair{4, uint8_t{129}}}) {
    HandStream h;
    h.blocks = {{{0, dc}}};
    OnEveryRoute(WriteHandStream(h), [&](const Decoded& d, const char* level) {
      ExpectFlat(d.rgb, {grey, grey, grey}, "DC " + std::to_string(dc) + " " + level);
    });
  }
}

// A grey block with a coefficient at every horizontal and vertical frequency, the middle one
// (4, 4) and a few mixed ones, at quantiser 16. Moving any transform constant by ten changes
// some of its bytes.
const HandBlock kTransformBlock = {
    {0, -7}, {1, 4}, {2, -8}, {3, 9}, {4, -2}, {5, -2}, {6, 3}, {9, -9}, {10, 7}, {14, 2}, {15, 9},
    {17, 2}, {20, -4}, {21, -6}, {27, -2}, {28, 7}, {35, -7}, {39, -3}, {40, 3}, {48, -4}, {55, 5},
    {61, -4}};
const uint8_t kTransformGrey[64] = {
    122, 43, 106, 103, 88, 97, 128, 45,
    171, 108, 124, 130, 171, 75, 189, 103,
    80, 41, 69, 101, 92, 59, 64, 40,
    168, 102, 169, 107, 124, 109, 151, 116,
    97, 70, 115, 121, 114, 47, 141, 25,
    136, 55, 74, 114, 61, 44, 110, 53,
    169, 55, 158, 122, 149, 93, 122, 70,
    231, 205, 195, 200, 211, 177, 225, 145};

TEST(JpegExact, InverseTransformGivesTheWorkedOutSamples) {
  HandStream h;
  h.tables = {std::vector<uint16_t>(64, 16)};
  h.blocks = {kTransformBlock};
  OnEveryRoute(WriteHandStream(h), [&](const Decoded& d, const char* level) {
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        const uint8_t g = kTransformGrey[8 * y + x];
        ASSERT_EQ(PixelAt(d.rgb, x, y), (Triple{g, g, g})) << level << " at " << x << "," << y;
      }
    }
  });
}

TEST(JpegExact, FourTwoZeroChromaServesTwoByTwoPixels) {
  // Flat grey luminance; the chroma block has one coefficient of the lowest horizontal (red
  // difference) or vertical (blue difference) frequency, so its samples change along one axis.
  // Each chroma column or row serves two picture columns or rows, without interpolation.
  const Triple byColumn[8] = {{151, 116, 128}, {148, 118, 128}, {141, 121, 128}, {133, 126, 128},
                              {123, 130, 128}, {115, 135, 128}, {108, 138, 128}, {105, 140, 128}};
  const Triple byRow[8] = {{128, 122, 157}, {128, 123, 153}, {128, 125, 145}, {128, 127, 134},
                           {128, 129, 122}, {128, 131, 111}, {128, 133, 103}, {128, 134, 98}};
  for (const bool horizontal : {true, false}) {
    HandStream h;
    h.width = 16;
    h.height = 16;
    h.components = {HandComponent{0x22}, HandComponent{}, HandComponent{}};
    h.tables = {std::vector<uint16_t>(64, 16)};
    const HandBlock wave = {{horizontal ? 1 : 2, 6}};
    h.blocks = {{}, {}, {}, {}, horizontal ? HandBlock{} : wave, horizontal ? wave : HandBlock{}};
    OnEveryRoute(WriteHandStream(h), [&](const Decoded& d, const char* level) {
      for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
          const Triple expected = horizontal ? byColumn[x / 2] : byRow[y / 2];
          ASSERT_EQ(PixelAt(d.rgb, x, y), expected) << level << " at " << x << "," << y;
        }
      }
    });
  }
}

TEST(JpegExact, SixteenBitQuantisationTablesReadAsTheirValues) {
  // The same varied table written with 8-bit and with 16-bit entries.
  std::vector<uint16_t> table(64);
  for (int k = 0; k < 64; ++k) table[k] = static_cast<uint16_t>(3 + (k * 37) % 29);
  HandStream h;
  h.tables = {table};
  h.blocks = {kTransformBlock};
  const Decoded narrow = DecodeBoth(WriteHandStream(h));
  h.sixteenBit = true;
  const Bytes wide = WriteHandStream(h);
  h.tables = {std::vector<uint16_t>(64, 16)};
  ASSERT_NE(narrow.block, Decode(WriteHandStream(h)).block);
  OnEveryRoute(wide, [&](const Decoded& d, const char* level) {
    EXPECT_EQ(d.block, narrow.block) << level;
  });
}

}  // namespace
}  // namespace lumio::test
