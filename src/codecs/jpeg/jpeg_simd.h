// SSE2 helpers for the factored routes (every x86-64 processor has SSE2). Without it the
// plain loops are used.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_JPEG_SSE2 1
#include <emmintrin.h>

#include <cstdint>

namespace lumio {

// a * c modulo 2^32 in four lanes, for a constant c of 16 bits: the low half of a times c,
// plus the high half's product moved up 16 bits.
inline __m128i Times(__m128i a, uint16_t c) {
  const __m128i k = _mm_set1_epi16(static_cast<int16_t>(c));
  return _mm_add_epi32(_mm_mullo_epi16(a, k), _mm_slli_epi32(_mm_mulhi_epu16(a, k), 16));
}

}  // namespace lumio
#endif
