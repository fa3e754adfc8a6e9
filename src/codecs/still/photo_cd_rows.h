// Vector kernels of the Photo CD Base decoder, one stored row of 768 pixels at a time, each
// giving the plain loop's bytes. The SSSE3 and AVX2 ones are compiled per function for their
// target and chosen at run time by the CPU check (base/cpu_features.h); without x86-64 only the
// plain loop exists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/simd_target.h"
#include "codecs/still/photo_cd.h"

#if LUMIO_X86_SIMD

namespace lumio {

inline constexpr int kPcdRowWidth = kPhotoCdStoredWidth;
inline constexpr int kPcdChromaWidth = kPcdRowWidth / 2;

// The 384 chroma samples of one plane at full width: samples at even columns, the truncated
// mean of each sample and the next (the last repeated) at odd ones.
void UpsampleChromaSse2(const uint8_t* samples, uint8_t* full);
// out[x] = (a[x] + b[x]) / 2 over one row.
void AverageRowsSse2(const uint8_t* a, const uint8_t* b, uint8_t* out);
// The row's bytes in reverse order.
void ReverseRowSsse3(const uint8_t* row, uint8_t* reversed);

// One row of luminance with full-width chroma to 768 blue-green-red pixels, left to right.
void ConvertRowSsse3(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2, uint8_t* bgr);
void ConvertRowAvx2(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2, uint8_t* bgr);

// Quarter turns: sixteen converted stored rows at a time, each kPcdTurnedRowBytes apart (room
// for reading a vector from the last pixel on). Pixel x of rows[0..15] goes to the 48 bytes at
// out + x * xStep, rows[0] first.
inline constexpr int kPcdTurnedRows = 16;
inline constexpr int kPcdTurnedRowBytes = 3 * kPcdRowWidth + 16;
void PlaceTurnedRowsSsse3(const uint8_t* const* rows, uint8_t* out, ptrdiff_t xStep);

// Byte shuffles that interleave 16 blue, 16 green and 16 red bytes into 48 bytes of pixels:
// output vector v takes byte n = 16 v + j of the pixels from plane n % 3, sample n / 3.
struct PcdInterleave {
  alignas(16) int8_t from[3][3][16];  // [output vector][plane][byte]
};

constexpr PcdInterleave MakePcdInterleave() {
  PcdInterleave t{};
  for (int v = 0; v < 3; ++v) {
    for (int plane = 0; plane < 3; ++plane) {
      for (int j = 0; j < 16; ++j) {
        const int n = 16 * v + j;
        t.from[v][plane][j] = static_cast<int8_t>(n % 3 == plane ? n / 3 : -1);
      }
    }
  }
  return t;
}

inline constexpr PcdInterleave kPcdInterleave = MakePcdInterleave();

}  // namespace lumio
#endif
