#include "codecs/director/director_palettes.h"

#include <algorithm>

namespace lumio {
namespace {

constexpr uint32_t kDepth1[2] = {0xFFFFFF, 0x000000};
constexpr uint32_t kDepth2[4] = {0xFFFFFF, 0xACACAC, 0x555555, 0x000000};

struct Depth4Palette {
  int32_t id;
  uint32_t rgb[16];
};

constexpr uint32_t kDepth4Default[16] = {
    0xFFFFFF, 0xBEBEBE, 0xFFE600, 0x808080, 0x9FD8FF, 0x7C601B, 0x009E00, 0x8ED200,
    0xDE00BF, 0x8D00A3, 0xFA0039, 0xFF8C32, 0x0000EA, 0x00F0DB, 0x646464, 0x000000};
constexpr uint32_t kDepth4System[16] = {
    0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x808080,
    0xA0A0A4, 0x008080, 0x800080, 0x000080, 0x808000, 0x008000, 0x800000, 0x000000};
constexpr Depth4Palette kDepth4[] = {
    {kPaletteHues,
     {0xFFFFFF, 0x000AFF, 0x5F00FF, 0xC500FF, 0xFF00D2, 0xFF006C, 0xFF0006, 0xFF5F00, 0xFFC500,
      0xD2FF00, 0x6CFF00, 0x06FF00, 0x00FF5F, 0x00FFC5, 0x00D2FF, 0x000000}},
    {kPaletteGrey,
     {0xFFFFFF, 0xEEEEEE, 0xDDDDDD, 0xCCCCCC, 0xBABABA, 0xA9A9A9, 0x989898, 0x878787, 0x767676,
      0x656565, 0x545454, 0x434343, 0x313131, 0x202020, 0x0F0F0F, 0x000000}},
    {kPaletteSoft,
     {0xFFFFFF, 0xFDBE47, 0xEF6548, 0xC83744, 0xE6438B, 0x9146B8, 0x4B44DB, 0x46B9EE, 0x5CCB53,
      0x488C50, 0x947848, 0xF8D349, 0xE94B62, 0xBA48B9, 0x8888E6, 0x000000}},
    {kPaletteStrong,
     {0xFFFFFF, 0xFCCC03, 0xF34402, 0xC8040D, 0xCB034A, 0x960395, 0x1B00C1, 0x0172E2, 0x17B34D,
      0x067411, 0x4A3306, 0xF0E504, 0xDC0706, 0xE10789, 0x2020D7, 0x000000}},
    {kPaletteMixed,
     {0xFFFFFF, 0xBEBEBE, 0xFFE600, 0x808080, 0x562C05, 0x7C601B, 0x009E00, 0x006411, 0xDE00BF,
      0x4600A5, 0xFA0039, 0xFF8C32, 0x0000EA, 0x02ABEA, 0x646464, 0x000000}},
};

void Depth4(int32_t id, std::span<uint32_t> rgb) {
  const uint32_t* table = kDepth4Default;
  if (id == kPalettePastel || id == kPaletteSystemAlt || id == kPaletteSystem) {
    table = kDepth4System;
  }
  for (const Depth4Palette& p : kDepth4) {
    if (p.id == id) table = p.rgb;
  }
  std::copy(table, table + 16, rgb.begin());
}

// ---- The 8-bit palettes ----
//
// The colour cube and the grey ramp are exact by construction. The others are known by a few
// entries each; they are built here as straight ramps between anchor colours, so that every
// known entry is an anchor and holds exactly, and the entries between anchors are the linear
// blend of their neighbours (each component a0 + (a1 - a0) * step / steps, truncated).
// Anchors marked "derived" are not among the known entries: they continue the pattern of the
// known ones (the anchor spacing and the colours of the same id's 16-colour palette).

struct Anchor {
  int index;
  uint32_t rgb;
};

uint32_t Component(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

void Ramps(std::span<const Anchor> anchors, std::span<uint32_t> rgb) {
  for (size_t a = 0; a + 1 < anchors.size(); ++a) {
    const Anchor from = anchors[a];
    const Anchor to = anchors[a + 1];
    const int steps = to.index - from.index;
    for (int step = 0; step <= steps; ++step) {
      uint32_t colour = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int c0 = static_cast<int>(Component(from.rgb, shift));
        const int c1 = static_cast<int>(Component(to.rgb, shift));
        colour |= static_cast<uint32_t>(c0 + (c1 - c0) * step / steps) << shift;
      }
      rgb[static_cast<size_t>(from.index + step)] = colour;
    }
  }
}

uint32_t Grey(uint32_t level) { return level * 0x010101; }

// Index 0 to 214: every triple of the levels FF, CC, 99, 66, 33, 00, red slowest, 000000 left
// out; 215 to 254: ten reds, greens, blues and greys at EE, DD, BB, AA, 88, 77, 55, 44, 22, 11.
void Cube(std::span<uint32_t> rgb) {
  constexpr uint32_t kLevels[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  constexpr uint32_t kRampLevels[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  for (int i = 0; i < 215; ++i) {
    rgb[static_cast<size_t>(i)] =
        (kLevels[i / 36] << 16) | (kLevels[i / 6 % 6] << 8) | kLevels[i % 6];
  }
  for (int r = 0; r < 10; ++r) {
    const uint32_t level = kRampLevels[r];
    rgb[static_cast<size_t>(215 + r)] = level << 16;
    rgb[static_cast<size_t>(225 + r)] = level << 8;
    rgb[static_cast<size_t>(235 + r)] = level;
    rgb[static_cast<size_t>(245 + r)] = Grey(level);
  }
  rgb[255] = 0;
}

void GreyRamp(std::span<uint32_t> rgb) {
  for (uint32_t i = 0; i < 256; ++i) rgb[i] = Grey(255 - i);
}

// F0F0F0, E0E0E0, ... 101010, 000000 at 240 to 255.
void SixteenGreys(std::span<uint32_t> rgb) {
  for (uint32_t i = 240; i < 256; ++i) rgb[i] = Grey((255 - i) * 16);
}

// A hue circle: blue, magenta, red, yellow, green, cyan, 40 entries (steps of 255/40) apart.
constexpr Anchor kHues[] = {{1, 0x0069FF},   {17, 0x0003FF},  {57, 0xFF00FF},
                            {97, 0xFF0000},  {137, 0xFFFF00}, {177, 0x00FF00},
                            {217, 0x00FFFF}, {239, 0x0072FF}};
// Soft colours 16 entries apart: the same id's 16-colour palette in its order from index 23.
constexpr Anchor kSoft[] = {{1, 0xFEFEF2},   {23, 0xFDBE47},  {39, 0xEF6548},  {55, 0xC83744},
                            {71, 0xE6438B},  {87, 0x9146B8},  {103, 0x4B44DB}, {119, 0x46B9EE},
                            {135, 0x5CCB53}, {151, 0x488C50}, {167, 0x947848}, {183, 0xF8D349},
                            {199, 0xE94B62}, {215, 0xBA48B9}, {231, 0x8888E6}, {239, 0xE4E4EE}};
// Strong colours 15 entries apart. Known: 15, 45, 105, 120, 135, 225, 239. Derived: index 1 a
// light yellow leading into 15, and the others from the same id's 16-colour palette in hue
// order (orange after yellow, then reds, purples, blues, greens, browns).
constexpr Anchor kStrong[] = {{1, 0xFEFCE0},   {15, 0xFBF204},  {30, 0xF34402},  {45, 0xDC0706},
                              {60, 0xCB034A},  {75, 0x960395},  {90, 0x1B00C1},  {105, 0x0000D4},
                              {120, 0x02ABEA}, {135, 0x1FB713}, {150, 0x067411}, {165, 0x4A3306},
                              {180, 0xF0E504}, {195, 0xC8040D}, {210, 0xE10789}, {225, 0x0000D4},
                              {239, 0xE0E0EE}};
// Known: 1, 17, 63, 79, 111, 143, 239. Derived: 40, 95, 127, 175, 207 from the same id's
// 16-colour palette, so ramps alternate between colours and black as around 79 and 143.
constexpr Anchor kMixed[] = {{1, 0x592B85},   {17, 0xE3DD3C},  {40, 0xFF8C32},  {63, 0x01DA01},
                             {79, 0x000000},  {95, 0x0000EA},  {111, 0xF5EE90}, {127, 0xDE00BF},
                             {143, 0x000000}, {175, 0x02ABEA}, {207, 0xFA0039}, {239, 0xE0E3EF}};
// Pastels 32 entries apart. Known: 1, 17, 80, 144, 176, 208. Derived: 48, 112 and 223.
constexpr Anchor kPastel[] = {{1, 0x664C80},   {17, 0xDDDA83},  {48, 0xFFB4B4},
                              {80, 0xFFD2DA},  {112, 0xFFFFC0}, {144, 0xFFE1C2},
                              {176, 0xBCFFBC}, {208, 0xDEE5FF}, {223, 0xF0F0F0}};

void RampPalette(std::span<const Anchor> anchors, std::span<uint32_t> rgb) {
  rgb[0] = 0xFFFFFF;
  Ramps(anchors, rgb);
  SixteenGreys(rgb);
}

// 224 to 239 rise from 111111 to F1F1F1 in 16 even steps (rounded); 240 to 255 fall from
// FFFFFF by 11 to 000000.
void Pastels(std::span<uint32_t> rgb) {
  rgb[0] = 0xFFFFFF;
  Ramps(kPastel, rgb);
  for (uint32_t j = 0; j < 16; ++j) {
    rgb[224 + j] = Grey(0x11 + (j * 224 + 7) / 15);
    rgb[240 + j] = Grey(0xFF - 0x11 * j);
  }
}

// The system palette: the colour cube with the sixteen system colours at 1 to 8 and 240 to 254
// and FFFBF0, 333333 at 9 and 10 (all known). The rest is derived so that 142 entries keep the
// cube's colour, as known: 89 more entries between 11 and 239 - every index i with i mod 5 = 0,
// and with i mod 5 = 3 up to 228 (13, 15, 18, 20, 23, ...) - take the cube's 40 ramp colours in
// turn, starting with its fourth red so that index 15 holds 880000 (known).
constexpr uint32_t kSystemLow[8] = {0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00,
                                    0x00FF00, 0xFF0000, 0x808080, 0xA0A0A4};
constexpr uint32_t kSystemHigh[15] = {0xFF9999, 0xFFCCFF, 0x99D4FF, 0x99D499, 0xFFFF99,
                                      0xF0F0F0, 0xA6C8F0, 0xC0DCC0, 0xC0C0C0, 0x008080,
                                      0x800080, 0x000080, 0x808000, 0x008000, 0x800000};
constexpr uint32_t kSystemAltHigh[15] = {0xFF9999, 0xFFCCFF, 0x99D4FF, 0x99D499, 0xFFFF99,
                                         0xF0F0F0, 0xA4C8F0, 0xC0DCC0, 0xC0C0C0, 0x00BFBF,
                                         0xBF00BF, 0x0000BF, 0xBFBF00, 0x00BF00, 0xBF0000};

void System(std::span<const uint32_t> high, std::span<uint32_t> rgb) {
  uint32_t cube[256];
  Cube(cube);
  std::copy(cube, cube + 256, rgb.begin());
  std::copy(kSystemLow, kSystemLow + 8, rgb.begin() + 1);
  rgb[9] = 0xFFFBF0;
  rgb[10] = 0x333333;
  uint32_t ramp = 3;
  for (int i = 11; i <= 239; ++i) {
    if (i % 5 == 0 || (i % 5 == 3 && i <= 228)) {
      rgb[static_cast<size_t>(i)] = cube[215 + ramp++ % 40];
    }
  }
  std::copy(high.begin(), high.end(), rgb.begin() + 240);
}

void Depth8(int32_t id, MemberSource source, std::span<uint32_t> rgb) {
  switch (id) {
    case kPaletteCube:
      return Cube(rgb);
    case kPaletteGrey:
      return GreyRamp(rgb);
    case kPaletteHues:
      return RampPalette(kHues, rgb);
    case kPaletteSoft:
      return RampPalette(kSoft, rgb);
    case kPaletteStrong:
      return RampPalette(kStrong, rgb);
    case kPaletteMixed:
      return RampPalette(kMixed, rgb);
    case kPalettePastel:
      return Pastels(rgb);
    case kPaletteSystem:
      return System(kSystemHigh, rgb);
    case kPaletteSystemAlt:
      return System(kSystemAltHigh, rgb);
    default:
      return source == MemberSource::Movie ? Cube(rgb) : GreyRamp(rgb);
  }
}

}  // namespace

void BuiltInPalette(int32_t depth, int32_t paletteId, MemberSource source,
                    std::span<uint32_t> rgb) {
  switch (depth) {
    case 1:
      std::copy(kDepth1, kDepth1 + 2, rgb.begin());
      return;
    case 2:
      std::copy(kDepth2, kDepth2 + 4, rgb.begin());
      return;
    case 4:
      return Depth4(paletteId, rgb);
    default:
      return Depth8(paletteId, source, rgb);
  }
}

}  // namespace lumio
