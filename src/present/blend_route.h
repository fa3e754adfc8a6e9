// The vector routes of the cross-fade (blend_simd.cpp), each mixing count bytes by the
// rule of blend.h for a weight already in 0..256, and of packing blue-green-red pixels into a
// 16-bit format, byte for byte equal to the plain loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/simd_target.h"
#include "present/format16.h"

namespace lumio {

#if defined(LUMIO_X86_SIMD)
void BlendBytesSse2(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count,
                    int weight);
void BlendBytesAvx2(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count,
                    int weight);
void PackTo16Ssse3(const uint8_t* bgr, uint8_t* out, int count, const Format16& format);
#endif

// The plain loop, also the vector routes' tail.
inline void BlendBytesPlain(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count,
                            int weight) {
  const unsigned keep = 256u - static_cast<unsigned>(weight);
  const auto gain = static_cast<unsigned>(weight);
  for (size_t i = 0; i < count; ++i) {
    out[i] = static_cast<uint8_t>((old[i] * keep + next[i] * gain + 128u) >> 8);
  }
}

// Each 8-bit value shifted right to its field's width and up to its position, two bytes a pixel.
inline void PackTo16Plain(const uint8_t* bgr, uint8_t* out, int count, const Format16& f) {
  for (int i = 0; i < count; ++i, bgr += 3, out += 2) {
    const auto pixel =
        static_cast<uint16_t>((uint32_t{bgr[2]} >> f.red.shift) << f.red.position |
                              (uint32_t{bgr[1]} >> f.green.shift) << f.green.position |
                              (uint32_t{bgr[0]} >> f.blue.shift) << f.blue.position);
    std::memcpy(out, &pixel, sizeof pixel);
  }
}

}  // namespace lumio
