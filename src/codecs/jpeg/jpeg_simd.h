// Vector helpers for the factored routes. SSE2 is every x86-64 processor's baseline; the AVX2
// kernels are compiled per function for that target and chosen at run time by the CPU check
// (base/cpu_features.h), so one binary runs everywhere. Without x86-64 the plain loops are used.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_JPEG_SSE2 1
#include <immintrin.h>

#include <cstdint>

// Functions that use AVX2 or SSSE3 instructions; only called when the CPU check allows it. Lambdas do
// not inherit the target, so AVX2 code uses named helpers with this attribute.
#define LUMIO_AVX2 __attribute__((target("avx2")))
#define LUMIO_SSSE3 __attribute__((target("ssse3")))

namespace lumio {

// a * c modulo 2^32 in four lanes, for a constant c of 16 bits: the low half of a times c,
// plus the high half's product moved up 16 bits.
inline __m128i Times(__m128i a, uint16_t c) {
  const __m128i k = _mm_set1_epi16(static_cast<int16_t>(c));
  return _mm_add_epi32(_mm_mullo_epi16(a, k), _mm_slli_epi32(_mm_mulhi_epu16(a, k), 16));
}

LUMIO_AVX2 inline __m256i Load8(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
LUMIO_AVX2 inline void Store8(void* p, __m256i v) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}
// a * c modulo 2^32 in eight lanes.
LUMIO_AVX2 inline __m256i Times8(__m256i a, int32_t c) {
  return _mm256_mullo_epi32(a, _mm256_set1_epi32(c));
}

}  // namespace lumio
#endif
