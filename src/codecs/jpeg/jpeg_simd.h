// Vector helpers for the factored routes (x86-64 only; base/simd_target.h).
#pragma once

#include "base/simd_target.h"

#if LUMIO_X86_SIMD
#include <cstdint>

namespace lumio {

// a * c modulo 2^32 in four lanes, for a constant c of 16 bits: the low half of a times c,
// plus the high half's product moved up 16 bits.
inline __m128i Times(__m128i a, uint16_t c) {
  const __m128i k = _mm_set1_epi16(static_cast<int16_t>(c));
  return _mm_add_epi32(_mm_mullo_epi16(a, k), _mm_slli_epi32(_mm_mulhi_epu16(a, k), 16));
}

LUMIO_TARGET_AVX2 inline __m256i Load8(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
LUMIO_TARGET_AVX2 inline void Store8(void* p, __m256i v) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}
// a * c modulo 2^32 in eight lanes.
LUMIO_TARGET_AVX2 inline __m256i Times8(__m256i a, int32_t c) {
  return _mm256_mullo_epi32(a, _mm256_set1_epi32(c));
}

}  // namespace lumio
#endif
