// Runs of 24-bit source pixels (red, green, blue) copied as blue, green, red: the plain loop and
// an SSSE3 kernel that turns five pixels around in one byte shuffle. The kernel is chosen once
// per frame by the run-time CPU check; both give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_QUICKTIME_SSSE3 1
#include <immintrin.h>
#endif

namespace lumio {

inline void CopyRgbAsBgr(const uint8_t* s, uint8_t* d, size_t count) {
  for (size_t i = 0; i < count; ++i, s += 3, d += 3) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
  }
}

#ifdef LUMIO_QUICKTIME_SSSE3
// Each 16-byte load and store covers five pixels and one byte more, which the next step (or the
// plain tail) rewrites; so the loop runs only while a sixth pixel of the run is still to come,
// and never reads or writes past the run.
__attribute__((target("ssse3"))) inline void CopyRgbAsBgrSsse3(const uint8_t* s, uint8_t* d,
                                                               size_t count) {
  const __m128i reverse = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  size_t i = 0;
  for (; i + 6 <= count; i += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * i), _mm_shuffle_epi8(v, reverse));
  }
  CopyRgbAsBgr(s + 3 * i, d + 3 * i, count - i);
}
#endif

}  // namespace lumio
