// The built-in 8-bit palettes against the entries they are known by.
#include <gtest/gtest.h>

#include <array>

#include "codecs/director/director_palettes.h"

namespace lumio::test {
namespace {

// Checks the built-in 8-bit palettes by asking for each whole table and looking at chosen entries.
// Palette8 starts from an array of zeros, has BuiltInPalette fill it at depth 8 and returns it by
// value, so the tests share no state and can run in any order. One test compares single entries,
// one counts what two palettes have in common with palette 0, and one checks both ends of each
// listed palette.
std::array<uint32_t, 256> Palette8(int32_t id, MemberSource source = MemberSource::Movie) {
  std::array<uint32_t, 256> rgb{};
  BuiltInPalette(8, id, source, rgb);
  return rgb;
}

TEST(DirectorPaletteTest, KnownEntries) {
  struct Entry {
    int32_t id;
    int index;
    // Red is the high byte and blue the low one, with the top byte zero.
    uint32_t rgb;
  };
  // In palette 0 the index is 36r + 6g + b, each counting down from FF in steps of 33: 214 = 180 +
  // 30 + 4 gives 000033. In palette -2 the grey is 255 minus the index, so 100 gives 9B.
  const Entry entries[] = {
      // The cube: FFFFFF first, red slowest, 000000 left out, then the ramps.
      {0, 0, 0xFFFFFF}, {0, 1, 0xFFFFCC}, {0, 6, 0xFFCCFF}, {0, 36, 0xCCFFFF},
      {0, 214, 0x000033}, {0, 215, 0xEE0000}, {0, 224, 0x110000}, {0, 225, 0x00EE00},
      {0, 235, 0x0000EE}, {0, 245, 0xEEEEEE}, {0, 254, 0x111111}, {0, 255, 0x000000},
      {-2, 0, 0xFFFFFF}, {-2, 100, 0x9B9B9B}, {-2, 255, 0x000000},
      {-1, 0, 0xFFFFFF}, {-1, 1, 0x0069FF}, {-1, 17, 0x0003FF}, {-1, 57, 0xFF00FF},
      {-1, 97, 0xFF0000}, {-1, 137, 0xFFFF00}, {-1, 177, 0x00FF00}, {-1, 217, 0x00FFFF},
      {-1, 239, 0x0072FF}, {-1, 240, 0xF0F0F0}, {-1, 241, 0xE0E0E0}, {-1, 254, 0x101010},
      {-1, 255, 0x000000},
      {-3, 1, 0xFEFEF2}, {-3, 23, 0xFDBE47}, {-3, 39, 0xEF6548}, {-3, 119, 0x46B9EE},
      {-3, 135, 0x5CCB53}, {-3, 239, 0xE4E4EE}, {-3, 240, 0xF0F0F0}, {-3, 255, 0},
      {-4, 15, 0xFBF204}, {-4, 45, 0xDC0706}, {-4, 105, 0x0000D4}, {-4, 120, 0x02ABEA},
      {-4, 135, 0x1FB713}, {-4, 225, 0x0000D4}, {-4, 239, 0xE0E0EE}, {-4, 247, 0x808080},
      {-5, 1, 0x592B85}, {-5, 17, 0xE3DD3C}, {-5, 63, 0x01DA01}, {-5, 79, 0x000000},
      {-5, 111, 0xF5EE90}, {-5, 143, 0x000000}, {-5, 239, 0xE0E3EF}, {-5, 254, 0x101010},
      {-6, 0, 0xFFFFFF}, {-6, 1, 0x664C80}, {-6, 17, 0xDDDA83}, {-6, 80, 0xFFD2DA},
      {-6, 144, 0xFFE1C2}, {-6, 176, 0xBCFFBC}, {-6, 208, 0xDEE5FF}, {-6, 224, 0x111111},
      {-6, 225, 0x202020}, {-6, 239, 0xF1F1F1}, {-6, 240, 0xFFFFFF}, {-6, 241, 0xEEEEEE},
      {-6, 254, 0x111111}, {-6, 255, 0x000000},
      {-101, 1, 0x00FFFF}, {-101, 2, 0xFF00FF}, {-101, 3, 0x0000FF}, {-101, 4, 0xFFFF00},
      {-101, 5, 0x00FF00}, {-101, 6, 0xFF0000}, {-101, 7, 0x808080}, {-101, 8, 0xA0A0A4},
      {-101, 9, 0xFFFBF0}, {-101, 10, 0x333333}, {-101, 15, 0x880000}, {-101, 240, 0xFF9999},
      {-101, 245, 0xF0F0F0}, {-101, 246, 0xA6C8F0}, {-101, 249, 0x008080}, {-101, 254, 0x800000},
      {-101, 255, 0x000000},
      {-100, 246, 0xA4C8F0}, {-100, 249, 0x00BFBF}, {-100, 250, 0xBF00BF}, {-100, 251, 0x0000BF},
      {-100, 252, 0xBFBF00}, {-100, 253, 0x00BF00}, {-100, 254, 0xBF0000}, {-100, 248, 0xC0C0C0},
      {-100, 9, 0xFFFBF0}, {-100, 15, 0x880000},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(Palette8(e.id)[static_cast<size_t>(e.index)], e.rgb) << e.id << " [" << e.index << "]";
  }
}

TEST(DirectorPaletteTest, SystemPalettesKeep142CubeColours) {
  const auto cube = Palette8(0);
  for (const int32_t id : {-101, -100}) {
    const auto system = Palette8(id);
    int same = 0;
    // Colours count only when they sit at the same index in both tables; each match adds 1.
    for (size_t i = 0; i < 256; ++i) same += system[i] == cube[i];
    EXPECT_EQ(same, 142) << id;
  }
}

TEST(DirectorPaletteTest, EveryPaletteRunsFromWhiteToBlack) {
  // 7 has no entries in the table above, yet must still run from white to black.
  for (const int32_t id : {0, -1, -2, -3, -4, -5, -6, -100, -101, 7}) {
    const auto rgb = Palette8(id, MemberSource::Cast);
    // As the array starts as zeros, this entry shows that the table was filled; black at 255 alone
    // would not.
    EXPECT_EQ(rgb[0], 0xFFFFFFu) << id;
    EXPECT_EQ(rgb[255], 0u) << id;
  }
}

}  // namespace
}  // namespace lumio::test
