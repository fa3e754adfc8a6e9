// Runs of 24-bit pixels turned between red-green-blue and blue-green-red order (the same swap
// either way): the plain loop and an SSSE3 kernel that turns five pixels around in one byte
// shuffle. Both work in place (source == target) or between buffers that do not overlap, and
// give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/simd_target.h"

namespace lumio {

inline void CopyRgbAsBgr(const uint8_t* source, uint8_t* target, size_t count) {
  for (size_t i = 0; i < count; ++i, source += 3, target += 3) {
    const uint8_t red = source[0];
    target[0] = source[2];
    target[1] = source[1];
    target[2] = red;
  }
}

#if LUMIO_X86_SIMD
// Turns the leading pixels five at a time and answers how many it turned; the rest is the
// plain loop's. Each 16-byte store covers five pixels and the next pixel's first byte, stored
// unchanged. Each step loads the next 16 bytes before it stores the current ones: in place
// that byte is still the next step's own, and no load waits for a store over part of its
// bytes. Loads and stores stay inside the run.
LUMIO_TARGET_SSSE3 inline size_t CopyRgbAsBgrLeadSsse3(const uint8_t* source, uint8_t* target,
                                                        size_t count) {
  if (count < 6) return 0;
  const __m128i reverse = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  size_t i = 0;
  __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
  for (; i + 11 <= count; i += 5) {  // the next load ends inside the run
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * (i + 5)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 3 * i), _mm_shuffle_epi8(pixels, reverse));
    pixels = next;
  }
  if (i + 6 > count) return i;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 3 * i), _mm_shuffle_epi8(pixels, reverse));
  return i + 5;
}

LUMIO_TARGET_SSSE3 inline void CopyRgbAsBgrSsse3(const uint8_t* source, uint8_t* target,
                                                 size_t count) {
  const size_t done = CopyRgbAsBgrLeadSsse3(source, target, count);
  CopyRgbAsBgr(source + 3 * done, target + 3 * done, count - done);
}
#endif

// The route the CPU allows (SSSE3 or the plain loop), chosen once by the caller for a picture.
using CopyRgbAsBgrKernel = void (*)(const uint8_t* source, uint8_t* target, size_t count);
CopyRgbAsBgrKernel ChooseCopyRgbAsBgr();

}  // namespace lumio
