// Vector routes of the cross-fade blend. A product old * (256 - w) + next * w + 128 is at most
// 255 * 256 + 128 = 65408, so the whole sum fits an unsigned 16-bit lane: bytes are widened,
// weighted by two 16-bit multiplies, shifted and packed back with no wider step.
#include "present/blend_route.h"

#if defined(LUMIO_X86_SIMD)

namespace lumio {

void BlendBytesSse2(const uint8_t* old, const uint8_t* next, uint8_t* out, size_t count,
                    int weight) {
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
  const __m128i gain = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i half = _mm_set1_epi16(128);
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(old + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + i));
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), gain)),
                      half),
        8);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), gain)),
                      half),
        8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  BlendBytesPlain(old + i, next + i, out + i, count - i, weight);
}

LUMIO_TARGET_AVX2 void BlendBytesAvx2(const uint8_t* old, const uint8_t* next, uint8_t* out,
                                      size_t count, int weight) {
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - weight));
  const __m256i gain = _mm256_set1_epi16(static_cast<short>(weight));
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i zero = _mm256_setzero_si256();
  size_t i = 0;
  // Unpacking and packing both work within 128-bit lanes, so the bytes come back in order.
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(old + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next + i));
    const __m256i low = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), keep),
                                          _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), gain)),
                         half),
        8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), keep),
                                          _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), gain)),
                         half),
        8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  BlendBytesPlain(old + i, next + i, out + i, count - i, weight);
}

}  // namespace lumio

#endif
