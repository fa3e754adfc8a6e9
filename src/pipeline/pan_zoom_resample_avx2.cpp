// AVX2 routes of the view resampler: across by 32-bit gathers (a left channel byte and its
// right neighbour 3 bytes on in one word) weighted by one 16-bit multiply-add; down in 32-bit
// lanes.
#include "pipeline/pan_zoom_resample_route.h"

#if defined(LUMIO_X86_SIMD)

namespace lumio {
namespace {

// Eight values: the two bytes of each gathered word moved into 16-bit halves, then weighted.
LUMIO_TARGET_AVX2 LUMIO_ALWAYS_INLINE __m256i AcrossEight(const uint8_t* row, ColumnTable table,
                                                          size_t j) {
  const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.offset + j));
  const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.weights + j));
  const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), offsets, 1);
  const __m256i pair =
      _mm256_or_si256(_mm256_and_si256(words, _mm256_set1_epi32(0xFF)),
                      _mm256_and_si256(_mm256_srli_epi32(words, 8), _mm256_set1_epi32(0x00FF0000)));
  return _mm256_madd_epi16(pair, weights);
}

LUMIO_TARGET_AVX2 LUMIO_ALWAYS_INLINE __m256i DownEight(const uint16_t* upper,
                                                        const uint16_t* lower, __m256i keep,
                                                        __m256i gain, size_t j) {
  const __m256i a =
      _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + j)));
  const __m256i b =
      _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + j)));
  const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(a, keep), _mm256_mullo_epi32(b, gain));
  return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(32768)), 16);
}

}  // namespace

LUMIO_TARGET_AVX2 void AcrossAvx2(const uint8_t* row, ColumnTable table, uint16_t* out,
                                  size_t count) {
  size_t j = 0;
  for (; j + 16 <= count; j += 16) {
    // Packing works within 128-bit lanes; the quarter swap puts the 16 results in order.
    const __m256i packed =
        _mm256_packus_epi32(AcrossEight(row, table, j), AcrossEight(row, table, j + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j),
                        _mm256_permute4x64_epi64(packed, 0xD8));
  }
  AcrossPlain(row, {table.offset + j, table.weights + j}, out + j, count - j);
}

LUMIO_TARGET_AVX2 void DownAvx2(const uint16_t* upper, const uint16_t* lower, uint32_t g,
                                uint8_t* out, size_t count) {
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(256 - g));
  const __m256i gain = _mm256_set1_epi32(static_cast<int>(g));
  size_t j = 0;
  for (; j + 16 <= count; j += 16) {
    const __m256i words =
        _mm256_permute4x64_epi64(_mm256_packus_epi32(DownEight(upper, lower, keep, gain, j),
                                                     DownEight(upper, lower, keep, gain, j + 8)),
                                 0xD8);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08)));
  }
  DownPlain(upper + j, lower + j, g, out + j, count - j);
}

}  // namespace lumio

#endif
