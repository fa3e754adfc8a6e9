// PhotoYCC to RGB by five tables of 256 signed entries, each product truncated toward zero.
#pragma once

#include <array>
#include <cstdint>

namespace lumio {

struct PhotoYccTables {
  std::array<int16_t, 256> luminance;    // 1.3584 Y
  std::array<int16_t, 256> blueFromC1;   // 2.2179 (C1 - 156)
  std::array<int16_t, 256> redFromC2;    // 1.8215 (C2 - 137)
  std::array<int16_t, 256> greenFromC1;  // -0.194 x 2.2179 (C1 - 156)
  std::array<int16_t, 256> greenFromC2;  // -0.509 x 1.8215 (C2 - 137)
};

constexpr PhotoYccTables MakePhotoYccTables() {
  PhotoYccTables t{};
  for (int i = 0; i < 256; ++i) {
    t.luminance[i] = static_cast<int16_t>(1.3584 * i);
    t.blueFromC1[i] = static_cast<int16_t>(2.2179 * (i - 156));
    t.redFromC2[i] = static_cast<int16_t>(1.8215 * (i - 137));
    t.greenFromC1[i] = static_cast<int16_t>(-0.194 * 2.2179 * (i - 156));
    t.greenFromC2[i] = static_cast<int16_t>(-0.509 * 1.8215 * (i - 137));
  }
  return t;
}

inline constexpr PhotoYccTables kPhotoYccTables = MakePhotoYccTables();

// The same entries without tables, for vector lanes: with d the index less the table's offset,
// an entry is sign(d) * (whole * |d| + ((|d| * fraction) >> 16)), negated for the two green
// tables. The fractions were searched for; the checks below prove every entry.
struct PhotoYccProduct {
  int offset;
  int whole;
  uint16_t fraction;
  bool negated;
};

inline constexpr PhotoYccProduct kLuminanceProduct{0, 1, 23488, false};
inline constexpr PhotoYccProduct kBlueFromC1Product{156, 2, 14280, false};
inline constexpr PhotoYccProduct kRedFromC2Product{137, 1, 53843, false};
inline constexpr PhotoYccProduct kGreenFromC1Product{156, 0, 28201, true};
inline constexpr PhotoYccProduct kGreenFromC2Product{137, 0, 60764, true};

constexpr int ProductEntry(const PhotoYccProduct& p, int index) {
  const int d = index - p.offset;
  const int magnitude = d < 0 ? -d : d;
  const int value = p.whole * magnitude + ((magnitude * p.fraction) >> 16);
  const bool negative = (d < 0) != p.negated;
  return negative ? -value : value;
}

constexpr bool ProductMatches(const PhotoYccProduct& p, const std::array<int16_t, 256>& table) {
  for (int i = 0; i < 256; ++i) {
    if (ProductEntry(p, i) != table[i]) return false;
  }
  return true;
}

static_assert(ProductMatches(kLuminanceProduct, kPhotoYccTables.luminance));
static_assert(ProductMatches(kBlueFromC1Product, kPhotoYccTables.blueFromC1));
static_assert(ProductMatches(kRedFromC2Product, kPhotoYccTables.redFromC2));
static_assert(ProductMatches(kGreenFromC1Product, kPhotoYccTables.greenFromC1));
static_assert(ProductMatches(kGreenFromC2Product, kPhotoYccTables.greenFromC2));

// Vector lanes add the entries in 16 bits and clamp by saturating to unsigned bytes, which equals
// ClampToByte only while every sum fits: the largest entries in size, added, stay far inside.
constexpr int LargestMagnitude(const std::array<int16_t, 256>& table) {
  int largest = 0;
  for (const int16_t v : table) largest = v < 0 && -v > largest ? -v : v > largest ? v : largest;
  return largest;
}
static_assert(LargestMagnitude(kPhotoYccTables.luminance) +
                  LargestMagnitude(kPhotoYccTables.blueFromC1) +
                  LargestMagnitude(kPhotoYccTables.redFromC2) +
                  LargestMagnitude(kPhotoYccTables.greenFromC1) +
                  LargestMagnitude(kPhotoYccTables.greenFromC2) <=
              32767);

struct Bgr {
  uint8_t blue, green, red;
};

inline uint8_t ClampToByte(int v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v); }

inline Bgr PhotoYccToBgr(uint8_t y, uint8_t c1, uint8_t c2) {
  const PhotoYccTables& t = kPhotoYccTables;
  const int l = t.luminance[y];
  return {ClampToByte(l + t.blueFromC1[c1]),
          ClampToByte(l + t.greenFromC1[c1] + t.greenFromC2[c2]),
          ClampToByte(l + t.redFromC2[c2])};
}

}  // namespace lumio
