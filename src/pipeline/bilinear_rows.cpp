#include "pipeline/bilinear_rows.h"

#include "pipeline/scaler_simd.h"

#include <cstring>

namespace lumio {
namespace {

void BlendDividePlain(const uint32_t* lower, const uint32_t* upper, const BlendDivide& k,
                      uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint64_t sum = uint64_t{k.lowerWeight} * lower[i] + uint64_t{k.upperWeight} * upper[i];
    out[i] = static_cast<uint8_t>((sum * k.multiplier) >> k.shift);
  }
}

void HorizontalSumsFrom(const uint8_t* row, const ColumnMap& map, uint32_t* sums, int from) {
  for (int x = from; x < map.count; ++x) {
    const uint32_t right = map.weight[x], left = map.span - right;
    const uint8_t* a = row + map.left[x];
    const uint8_t* b = row + map.right[x];
    uint32_t* s = sums + 3 * static_cast<size_t>(x);
    s[0] = left * a[0] + right * b[0];
    s[1] = left * a[1] + right * b[1];
    s[2] = left * a[2] + right * b[2];
  }
}

void HorizontalSumsPlain(const uint8_t* row, const ColumnMap& map, uint32_t* sums) {
  HorizontalSumsFrom(row, map, sums, 0);
}

#if LUMIO_SCALER_SIMD

// a * c in four 32-bit lanes for c below 2^16 (exact while the product fits 32 bits): the low
// half of a times c plus the high half's product moved up 16 bits. SSE2 has no 32-bit multiply.
inline __m128i TimesSmall(__m128i a, __m128i c16) {
  return _mm_add_epi32(_mm_mullo_epi16(a, c16), _mm_slli_epi32(_mm_mulhi_epu16(a, c16), 16));
}

// v div d in four lanes: the 64-bit products of the even and of the odd lanes with m, shifted.
inline __m128i DivideSse2(__m128i v, __m128i m, __m128i shift) {
  const __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, m), shift);
  const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), m), shift);
  return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

void BlendDivideSse2(const uint32_t* lower, const uint32_t* upper, const BlendDivide& k,
                     uint8_t* out, size_t n) {
  // The 16-bit multiplies need weights below 2^16 (targets below 65537 rows).
  if ((k.lowerWeight | k.upperWeight) >> 16) {
    BlendDividePlain(lower, upper, k, out, n);
    return;
  }
  const __m128i a = _mm_set1_epi32(static_cast<int32_t>(k.lowerWeight | k.lowerWeight << 16));
  const __m128i b = _mm_set1_epi32(static_cast<int32_t>(k.upperWeight | k.upperWeight << 16));
  const __m128i m = _mm_set1_epi64x(static_cast<int64_t>(k.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(k.shift);
  auto bytes4 = [&](size_t i) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    return DivideSse2(_mm_add_epi32(TimesSmall(lo, a), TimesSmall(up, b)), m, shift);
  };
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    // Quotients are at most 255, so the signed packs keep them whole.
    const __m128i q01 = _mm_packs_epi32(bytes4(i), bytes4(i + 4));
    const __m128i q23 = _mm_packs_epi32(bytes4(i + 8), bytes4(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(q01, q23));
  }
  BlendDividePlain(lower + i, upper + i, k, out + i, n - i);
}

LUMIO_SCALER_AVX2 inline __m256i DivideAvx2(__m256i v, __m256i m, __m128i shift) {
  const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(v, m), shift);
  const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(v, 32), m), shift);
  return _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
}

LUMIO_SCALER_AVX2 inline __m256i Bytes8Avx2(const uint32_t* lower, const uint32_t* upper, __m256i a,
                                            __m256i b, __m256i m, __m128i shift) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
  const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
  const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(lo, a), _mm256_mullo_epi32(up, b));
  return DivideAvx2(sum, m, shift);
}

LUMIO_SCALER_AVX2 void BlendDivideAvx2(const uint32_t* lower, const uint32_t* upper,
                                       const BlendDivide& k, uint8_t* out, size_t n) {
  const __m256i a = _mm256_set1_epi32(static_cast<int32_t>(k.lowerWeight));
  const __m256i b = _mm256_set1_epi32(static_cast<int32_t>(k.upperWeight));
  const __m256i m = _mm256_set1_epi64x(static_cast<int64_t>(k.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(k.shift);
  // Packs work within 128-bit halves; the permute puts the four 8-byte groups in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i q01 =
        _mm256_packs_epi32(Bytes8Avx2(lower + i, upper + i, a, b, m, shift),
                           Bytes8Avx2(lower + i + 8, upper + i + 8, a, b, m, shift));
    const __m256i q23 =
        _mm256_packs_epi32(Bytes8Avx2(lower + i + 16, upper + i + 16, a, b, m, shift),
                           Bytes8Avx2(lower + i + 24, upper + i + 24, a, b, m, shift));
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(q01, q23), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  BlendDivideSse2(lower + i, upper + i, k, out + i, n - i);
}

LUMIO_SCALER_AVX2 inline __m256i Channel(__m256i a, __m256i b, int shift, __m256i low,
                                         __m256i leftWeight, __m256i rightWeight) {
  const __m128i count = _mm_cvtsi32_si128(shift);
  const __m256i ac = _mm256_and_si256(_mm256_srl_epi32(a, count), low);
  const __m256i bc = _mm256_and_si256(_mm256_srl_epi32(b, count), low);
  return _mm256_add_epi32(_mm256_mullo_epi32(ac, leftWeight), _mm256_mullo_epi32(bc, rightWeight));
}

// Writes 24 sums in pixel order: each output vector is the three channel vectors permuted to
// its lanes' pixels and blended by its lanes' channels.
LUMIO_SCALER_AVX2 inline void Store3(uint32_t* s, __m256i blue, __m256i green, __m256i red,
                                     const __m256i* pixelOf) {
  const __m256i b0 = _mm256_permutevar8x32_epi32(blue, pixelOf[0]);
  const __m256i g0 = _mm256_permutevar8x32_epi32(green, pixelOf[0]);
  const __m256i r0 = _mm256_permutevar8x32_epi32(red, pixelOf[0]);
  const __m256i b1 = _mm256_permutevar8x32_epi32(blue, pixelOf[1]);
  const __m256i g1 = _mm256_permutevar8x32_epi32(green, pixelOf[1]);
  const __m256i r1 = _mm256_permutevar8x32_epi32(red, pixelOf[1]);
  const __m256i b2 = _mm256_permutevar8x32_epi32(blue, pixelOf[2]);
  const __m256i g2 = _mm256_permutevar8x32_epi32(green, pixelOf[2]);
  const __m256i r2 = _mm256_permutevar8x32_epi32(red, pixelOf[2]);
  // Channels of lanes 0-7: vector 0 is 0 1 2 0 1 2 0 1, vector 1 is 2 0 1 2 0 1 2 0, vector 2
  // is 1 2 0 1 2 0 1 2.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(s),
                      _mm256_blend_epi32(_mm256_blend_epi32(b0, g0, 0x92), r0, 0x24));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + 8),
                      _mm256_blend_epi32(_mm256_blend_epi32(b1, g1, 0x24), r1, 0x49));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + 16),
                      _mm256_blend_epi32(_mm256_blend_epi32(b2, g2, 0x49), r2, 0x92));
}

// The four bytes at each of eight offsets, by plain loads: vector gathers are slower on
// processors whose microcode guards them.
LUMIO_SCALER_AVX2 inline __m256i FourBytesAt(const uint8_t* row, const uint32_t* at) {
  uint32_t v[8];
  for (int i = 0; i < 8; ++i) std::memcpy(&v[i], row + at[i], 4);
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
}

// Eight columns at a time: each pixel's four bytes loaded at its left and right offsets, one
// channel at a time taken out and weighted in 32-bit lanes, and the three channel vectors
// interleaved back into pixel order: output vector k, lane p holds value 8 k + p, pixel
// (8 k + p) / 3 of channel (8 k + p) mod 3.
LUMIO_SCALER_AVX2 void HorizontalSumsAvx2(const uint8_t* row, const ColumnMap& map,
                                          uint32_t* sums) {
  const __m256i span = _mm256_set1_epi32(static_cast<int32_t>(map.span));
  const __m256i low = _mm256_set1_epi32(0xFF);
  const __m256i pixelOf[3] = {_mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2),
                              _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5),
                              _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)};
  int x = 0;
  for (; x + 8 <= map.vectorColumns; x += 8) {
    const __m256i rightWeight =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(map.weight + x));
    const __m256i leftWeight = _mm256_sub_epi32(span, rightWeight);
    const __m256i a = FourBytesAt(row, map.left + x);
    const __m256i b = FourBytesAt(row, map.right + x);
    const __m256i blue = Channel(a, b, 0, low, leftWeight, rightWeight);
    const __m256i green = Channel(a, b, 8, low, leftWeight, rightWeight);
    const __m256i red = Channel(a, b, 16, low, leftWeight, rightWeight);
    uint32_t* s = sums + 3 * static_cast<size_t>(x);
    Store3(s, blue, green, red, pixelOf);
  }
  HorizontalSumsFrom(row, map, sums, x);
}

#endif

}  // namespace

BlendDivideRow BlendDivideRowFor(CpuLevel level) {
#if LUMIO_SCALER_SIMD
  return level >= CpuLevel::Avx2 ? BlendDivideAvx2 : BlendDivideSse2;
#else
  (void)level;
  return BlendDividePlain;
#endif
}

}  // namespace lumio

namespace lumio {

HorizontalSumsRow HorizontalSumsRowFor(CpuLevel level) {
#if LUMIO_SCALER_SIMD
  if (level >= CpuLevel::Avx2) return HorizontalSumsAvx2;
#else
  (void)level;
#endif
  return HorizontalSumsPlain;
}

}  // namespace lumio
