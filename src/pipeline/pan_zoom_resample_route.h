// The pieces of the view resampler that have vector routes (pan_zoom_resample_avx2.cpp), over
// the tables ResampleView builds: values are counted per channel, value j of a row being
// channel j % 3 of target pixel j / 3.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/simd_target.h"

namespace lumio {

// Per target value: the source row's byte offset of its left pixel's channel, and the weights
// (256 - f) in the low and f in the high 16 bits. The right pixel's channel is 3 bytes further.
struct ColumnTable {
  const int32_t* offset;
  const int32_t* weights;
};

inline void AcrossPlain(const uint8_t* row, ColumnTable table, uint16_t* out, size_t count) {
  for (size_t j = 0; j < count; ++j) {
    const auto w = static_cast<uint32_t>(table.weights[j]);
    const uint8_t* p = row + table.offset[j];
    out[j] = static_cast<uint16_t>(p[0] * (w & 0xFFFF) + p[3] * (w >> 16));
  }
}

inline void DownPlain(const uint16_t* upper, const uint16_t* lower, uint32_t g, uint8_t* out,
                      size_t count) {
  for (size_t j = 0; j < count; ++j) {
    out[j] = static_cast<uint8_t>((upper[j] * (256 - g) + lower[j] * g + 32768) >> 16);
  }
}

#if defined(LUMIO_X86_SIMD)
// Reads 4 bytes at every offset, so each offset + 3 must be inside the row.
void AcrossAvx2(const uint8_t* row, ColumnTable table, uint16_t* out, size_t count);
void DownAvx2(const uint16_t* upper, const uint16_t* lower, uint32_t g, uint8_t* out, size_t count);
#endif

}  // namespace lumio
