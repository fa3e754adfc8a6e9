// Undoing the five PNG filters, one row at a time: the plain loops and the vector kernels beside
// them (pixels of 1, 2, 3, 4, 6 and 8 bytes), chosen once per picture by the CPU check.
#pragma once

#include "base/simd_target.h"

#include <cstddef>
#include <cstdint>

namespace lumio {

inline constexpr uint8_t kPngFilterNone = 0;
inline constexpr uint8_t kPngFilterSub = 1;
inline constexpr uint8_t kPngFilterUp = 2;
inline constexpr uint8_t kPngFilterAverage = 3;
inline constexpr uint8_t kPngFilterPaeth = 4;

// Bytes that a kernel may read past the end of a row (never write): row buffers carry them.
inline constexpr size_t kPngRowSlack = 16;

// Undoes one filter in place: row holds bytes filtered bytes, previous the unfiltered row above
// (zeros for the first row of a pass), bpp the bytes of a whole pixel (1 below 8 bits a pixel).
using PngUnfilter = void (*)(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);

// The plain loops, filters 1 to 4.
void UnfilterSubPlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterUpPlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterAveragePlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterPaethPlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);

// The routine for each filter type 1 to 4 (index 0 unused) for pixels of bpp bytes, by the
// active CPU level.
struct PngUnfilters {
  PngUnfilter byType[5];
};
PngUnfilters ChoosePngUnfilters(uint32_t bpp);

// Vector kernels (x86-64 only), for bpp 1, 2, 3, 4, 6 and 8.
#if LUMIO_X86_SIMD
void UnfilterSubSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterUpSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterAverageSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterPaethSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterPaethSsse3(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
void UnfilterPaethSse41(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp);
#endif

}  // namespace lumio
