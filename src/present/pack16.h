// Blue-green-red pixels packed into a 16-bit display format, two bytes a pixel: each 8-bit value
// shifted right to its field's width and up to its position. The DirectDraw conversion and the
// cross-fade's 16-bit mix both pack this way, through the route the CPU allows (SSSE3 in
// pack16_ssse3.cpp, byte for byte equal to the plain loop).
#pragma once

#include <cstdint>
#include <cstring>

#include "base/simd_target.h"
#include "present/format16.h"

namespace lumio {

using Pack16Kernel = void (*)(const uint8_t* bgr, uint8_t* out, int count, const Format16& format);

// The route for this CPU; chosen once, by the caller, for a whole picture or area.
Pack16Kernel ChoosePack16();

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

#if defined(LUMIO_X86_SIMD)
void PackTo16Ssse3(const uint8_t* bgr, uint8_t* out, int count, const Format16& format);
#endif

}  // namespace lumio
