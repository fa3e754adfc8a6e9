// The vector routes of the cross-fade (blend_simd.cpp), each mixing count bytes by the
// rule of blend.h for a weight already in 0..256, byte for byte equal to the plain loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/simd_target.h"

namespace lumio {

#if defined(LUMIO_X86_SIMD)
void BlendBytesSse2(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count,
                    int weight);
void BlendBytesAvx2(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count,
                    int weight);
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

}  // namespace lumio
