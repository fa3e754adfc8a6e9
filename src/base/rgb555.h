// 16-bit 5-5-5 pixels (red at bit 10, green at 5, blue at 0; the top bit unused) as the
// blue-green-red bytes of a 24-bit picture. Each colour keeps its five bits in the top of its
// byte and the low three bits 0, as movies and pictures of that depth are shown.
#pragma once

#include <cstdint>

namespace lumio {

inline void PutRgb555AsBgr(uint32_t pixel, uint8_t* bgr) {
  bgr[0] = static_cast<uint8_t>((pixel << 3) & 0xF8);
  bgr[1] = static_cast<uint8_t>((pixel >> 2) & 0xF8);
  bgr[2] = static_cast<uint8_t>((pixel >> 7) & 0xF8);
}

}  // namespace lumio
