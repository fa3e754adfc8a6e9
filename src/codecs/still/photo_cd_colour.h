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
