// Blue-green-red pixels put into a surface's pixel format: packed into a 16-bit display format,
// two bytes a pixel (each 8-bit value shifted right to its field's width and up to its
// position), or into the first three bytes of four, the fourth left as it was. The DirectDraw
// conversion and the cross-fade's mixes both write their pixels this way, through the route the
// CPU allows (SSSE3 in surface_pixels_ssse3.cpp, byte for byte equal to the plain loops).
#pragma once

#include <cstdint>
#include <cstring>

#include "base/simd_target.h"
#include "present/format16.h"

namespace lumio {

using Pack16Kernel = void (*)(const uint8_t* bgr, uint8_t* out, int count, const Format16& format);

using Put32Kernel = void (*)(const uint8_t* bgr, uint8_t* out, int count);

// The routes for this CPU; chosen once, by the caller, for a whole picture or area.
Pack16Kernel ChoosePack16();
Put32Kernel ChoosePut32();

// The plain loop, also the vector route's tail.
inline void PackTo16Plain(const uint8_t* bgr, uint8_t* out, int count, const Format16& f) {
  for (int i = 0; i < count; ++i, bgr += 3, out += 2) {
    const auto pixel =
        static_cast<uint16_t>((uint32_t{bgr[2]} >> f.red.shift) << f.red.position |
                              (uint32_t{bgr[1]} >> f.green.shift) << f.green.position |
                              (uint32_t{bgr[0]} >> f.blue.shift) << f.blue.position);
    std::memcpy(out, &pixel, sizeof pixel);
  }
}

inline void PutInto32Plain(const uint8_t* bgr, uint8_t* out, int count) {
  for (int i = 0; i < count; ++i, bgr += 3, out += 4) std::memcpy(out, bgr, 3);
}

#if defined(LUMIO_X86_SIMD)
void PackTo16Ssse3(const uint8_t* bgr, uint8_t* out, int count, const Format16& format);
void PutInto32Ssse3(const uint8_t* bgr, uint8_t* out, int count);
#endif

}  // namespace lumio
