#include "pipeline/smooth_rows.h"

#include <cstring>

#include "base/simd_target.h"

namespace lumio {
namespace {

constexpr int32_t kColumnRound = 1 << (kSmoothColumnShift - 1);
constexpr int32_t kAcrossRound = 1 << (kSmoothAcrossShift - 1);

void SmoothColumnsFrom(const uint8_t* const* rows, const int16_t* weights, int count, int16_t* out,
                       size_t from, size_t n) {
  for (size_t k = from; k < n; ++k) {
    int32_t sum = kColumnRound;
    for (int t = 0; t < count; ++t) sum += weights[t] * rows[t][k];
    out[k] = static_cast<int16_t>(sum >> kSmoothColumnShift);
  }
}

[[maybe_unused]] void SmoothColumnsPlain(const uint8_t* const* rows, const int16_t* weights,
                                         int count, int16_t* out, size_t n) {
  SmoothColumnsFrom(rows, weights, count, out, 0, n);
}

void SmoothAcrossPlain(const int16_t* in, const SmoothTaps& taps, uint8_t* out) {
  for (int x = 0; x < taps.count; ++x) {
    const int16_t* w = taps.weights + static_cast<size_t>(x) * taps.span;
    const int16_t* p = in + 3 * static_cast<size_t>(taps.first[x]);
    for (int c = 0; c < 3; ++c) {
      int32_t sum = kAcrossRound;
      for (int t = 0; t < taps.span; ++t) sum += w[t] * p[3 * t + c];
      out[3 * x + c] = static_cast<uint8_t>(sum >> kSmoothAcrossShift);
    }
  }
}

#if LUMIO_X86_SIMD

// The weights of taps t and t + 1 as one 32-bit word, t's in the low half (the second 0 past
// the last tap), in every lane.
inline int32_t WeightPair(const int16_t* weights, int t, int count) {
  const uint32_t low = static_cast<uint16_t>(weights[t]);
  const uint32_t high = t + 1 < count ? static_cast<uint16_t>(weights[t + 1]) : 0u;
  return static_cast<int32_t>(low | high << 16);
}

// Sixteen bytes of each row at a time: the bytes of two rows widened and interleaved as 16-bit
// pairs, one multiply-add per pair of taps into 32-bit sums, rounded down to 15 bits.
void SmoothColumnsSse2(const uint8_t* const* rows, const int16_t* weights, int count, int16_t* out,
                       size_t n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi32(kColumnRound);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    __m128i sum[4] = {round, round, round, round};
    for (int t = 0; t < count; t += 2) {
      const __m128i w = _mm_set1_epi32(WeightPair(weights, t, count));
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + k));
      const __m128i b =
          t + 1 < count ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + k)) : zero;
      const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
      const __m128i bLow = _mm_unpacklo_epi8(b, zero), bHigh = _mm_unpackhi_epi8(b, zero);
      sum[0] = _mm_add_epi32(sum[0], _mm_madd_epi16(_mm_unpacklo_epi16(aLow, bLow), w));
      sum[1] = _mm_add_epi32(sum[1], _mm_madd_epi16(_mm_unpackhi_epi16(aLow, bLow), w));
      sum[2] = _mm_add_epi32(sum[2], _mm_madd_epi16(_mm_unpacklo_epi16(aHigh, bHigh), w));
      sum[3] = _mm_add_epi32(sum[3], _mm_madd_epi16(_mm_unpackhi_epi16(aHigh, bHigh), w));
    }
    for (int i = 0; i < 4; ++i) sum[i] = _mm_srai_epi32(sum[i], kSmoothColumnShift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packs_epi32(sum[0], sum[1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_packs_epi32(sum[2], sum[3]));
  }
  SmoothColumnsFrom(rows, weights, count, out, k, n);
}

// The same 32 bytes at a time. Unpacking and packing work within 128-bit halves: the two
// halves of results are put back in order by one cross-half permute per store.
LUMIO_TARGET_AVX2 void SmoothColumnsAvx2(const uint8_t* const* rows, const int16_t* weights,
                                         int count, int16_t* out, size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i round = _mm256_set1_epi32(kColumnRound);
  size_t k = 0;
  for (; k + 32 <= n; k += 32) {
    __m256i sum[4] = {round, round, round, round};
    for (int t = 0; t < count; t += 2) {
      const __m256i w = _mm256_set1_epi32(WeightPair(weights, t, count));
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + k));
      const __m256i b = t + 1 < count
                            ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + k))
                            : zero;
      const __m256i aLow = _mm256_unpacklo_epi8(a, zero), aHigh = _mm256_unpackhi_epi8(a, zero);
      const __m256i bLow = _mm256_unpacklo_epi8(b, zero), bHigh = _mm256_unpackhi_epi8(b, zero);
      sum[0] = _mm256_add_epi32(sum[0], _mm256_madd_epi16(_mm256_unpacklo_epi16(aLow, bLow), w));
      sum[1] = _mm256_add_epi32(sum[1], _mm256_madd_epi16(_mm256_unpackhi_epi16(aLow, bLow), w));
      sum[2] = _mm256_add_epi32(sum[2], _mm256_madd_epi16(_mm256_unpacklo_epi16(aHigh, bHigh), w));
      sum[3] = _mm256_add_epi32(sum[3], _mm256_madd_epi16(_mm256_unpackhi_epi16(aHigh, bHigh), w));
    }
    for (int i = 0; i < 4; ++i) sum[i] = _mm256_srai_epi32(sum[i], kSmoothColumnShift);
    // Samples 0-7 | 16-23 and 8-15 | 24-31.
    const __m256i low = _mm256_packs_epi32(sum[0], sum[1]);
    const __m256i high = _mm256_packs_epi32(sum[2], sum[3]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k + 16),
                        _mm256_permute2x128_si256(low, high, 0x31));
  }
  SmoothColumnsFrom(rows, weights, count, out, k, n);
}

LUMIO_TARGET_AVX512 LUMIO_ALWAYS_INLINE __m512i Widened(const uint8_t* at) {
  return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// Thirty-two bytes of each row a step, widened to 16-bit words in order by one zero extension
// across the whole vector, so that the interleaved pairs, their sums and the packed results keep
// the order of the bytes within each 128-bit lane and need no permute.
LUMIO_TARGET_AVX512 void SmoothColumnsAvx512(const uint8_t* const* rows, const int16_t* weights,
                                             int count, int16_t* out, size_t n) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i round = _mm512_set1_epi32(kColumnRound);
  size_t k = 0;
  for (; k + 64 <= n; k += 64) {
    __m512i sum[4] = {round, round, round, round};
    for (int t = 0; t < count; t += 2) {
      const __m512i w = _mm512_set1_epi32(WeightPair(weights, t, count));
      for (int half = 0; half < 2; ++half) {
        const __m512i a = Widened(rows[t] + k + 32 * half);
        const __m512i b = t + 1 < count ? Widened(rows[t + 1] + k + 32 * half) : zero;
        sum[2 * half] =
            _mm512_add_epi32(sum[2 * half], _mm512_madd_epi16(_mm512_unpacklo_epi16(a, b), w));
        sum[2 * half + 1] = _mm512_add_epi32(sum[2 * half + 1],
                                             _mm512_madd_epi16(_mm512_unpackhi_epi16(a, b), w));
      }
    }
    for (int i = 0; i < 4; ++i) sum[i] = _mm512_srai_epi32(sum[i], kSmoothColumnShift);
    _mm512_storeu_si512(out + k, _mm512_packs_epi32(sum[0], sum[1]));
    _mm512_storeu_si512(out + k + 32, _mm512_packs_epi32(sum[2], sum[3]));
  }
  SmoothColumnsFrom(rows, weights, count, out, k, n);
}

// One output column: per pair of taps, the 16 bytes at the first tap's pixel (two pixels and a
// part) shuffled into (tap, next tap) sample pairs per channel and multiplied by the weight pair
// in one step; the fourth lane stays 0. Gives blue, green, red in lanes 0-2 of the sum.
LUMIO_TARGET_SSSE3 LUMIO_ALWAYS_INLINE __m128i AcrossSumSsse3(const int16_t* p,
                                                              const int16_t* weights, int span) {
  const __m128i pairs = _mm_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, -1, -1, -1, -1);
  __m128i sum = _mm_set1_epi32(kAcrossRound);
  for (int t = 0; t < span; t += 2) {
    int32_t w;
    std::memcpy(&w, weights + t, sizeof w);
    const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * t));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_shuffle_epi8(samples, pairs), _mm_set1_epi32(w)));
  }
  return _mm_srai_epi32(sum, kSmoothAcrossShift);
}

// Stores blue, green, red of lanes 0-2 (values up to 255) and, with four, a fourth byte that the
// next column overwrites.
LUMIO_TARGET_SSSE3 LUMIO_ALWAYS_INLINE void StorePixel(__m128i v, uint8_t* out, size_t bytes) {
  const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), v));
  std::memcpy(out, &packed, bytes);
}

LUMIO_TARGET_SSSE3 void SmoothAcrossSsse3(const int16_t* in, const SmoothTaps& taps, uint8_t* out) {
  for (int x = 0; x < taps.count; ++x) {
    const __m128i v = AcrossSumSsse3(in + 3 * static_cast<size_t>(taps.first[x]),
                                     taps.weights + static_cast<size_t>(x) * taps.span, taps.span);
    StorePixel(v, out + 3 * static_cast<size_t>(x), x + 1 < taps.count ? 4 : 3);
  }
}

// Two output columns at a time, one in each 128-bit half.
LUMIO_TARGET_AVX2 void SmoothAcrossAvx2(const int16_t* in, const SmoothTaps& taps, uint8_t* out) {
  const __m256i pairs = _mm256_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, -1, -1, -1, -1, 0, 1,
                                         6, 7, 2, 3, 8, 9, 4, 5, 10, 11, -1, -1, -1, -1);
  const size_t span = static_cast<size_t>(taps.span);
  int x = 0;
  for (; x + 2 < taps.count; x += 2) {
    const int16_t* p0 = in + 3 * static_cast<size_t>(taps.first[x]);
    const int16_t* p1 = in + 3 * static_cast<size_t>(taps.first[x + 1]);
    const int16_t* w0 = taps.weights + static_cast<size_t>(x) * span;
    const int16_t* w1 = w0 + span;
    __m256i sum = _mm256_set1_epi32(kAcrossRound);
    for (size_t t = 0; t < span; t += 2) {
      int32_t a, b;
      std::memcpy(&a, w0 + t, sizeof a);
      std::memcpy(&b, w1 + t, sizeof b);
      const __m256i samples = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 3 * t))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 3 * t)), 1);
      const __m256i w =
          _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(a)), _mm_set1_epi32(b), 1);
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(samples, pairs), w));
    }
    sum = _mm256_srai_epi32(sum, kSmoothAcrossShift);
    StorePixel(_mm256_castsi256_si128(sum), out + 3 * static_cast<size_t>(x), 4);
    StorePixel(_mm256_extracti128_si256(sum, 1), out + 3 * static_cast<size_t>(x) + 3, 4);
  }
  for (; x < taps.count; ++x) {
    const __m128i v = AcrossSumSsse3(in + 3 * static_cast<size_t>(taps.first[x]),
                                     taps.weights + static_cast<size_t>(x) * span, taps.span);
    StorePixel(v, out + 3 * static_cast<size_t>(x), x + 1 < taps.count ? 4 : 3);
  }
}

#endif

}  // namespace

SmoothColumns SmoothColumnsFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  if (level >= CpuLevel::Avx512) return SmoothColumnsAvx512;
  return level >= CpuLevel::Avx2 ? SmoothColumnsAvx2 : SmoothColumnsSse2;
#else
  (void)level;
  return SmoothColumnsPlain;
#endif
}

SmoothAcross SmoothAcrossFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  if (level >= CpuLevel::Avx2) return SmoothAcrossAvx2;
  if (level >= CpuLevel::Ssse3) return SmoothAcrossSsse3;
#endif
  (void)level;
  return SmoothAcrossPlain;
}

}  // namespace lumio
