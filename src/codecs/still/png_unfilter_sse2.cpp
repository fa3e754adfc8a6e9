// The PNG filters in 128-bit vectors, one pixel of 3, 4, 6 or 8 bytes at a time: each pixel
// depends on the one to its left, so the gain is in doing all its bytes at once (Paeth's
// predictor in 16-bit lanes). Up has no such dependency and takes 16 bytes a step. Loads may
// read up to 2 bytes past a pixel (inside the row's slack); stores write the pixel's bytes only.
#include "codecs/still/png_unfilter.h"

#ifdef LUMIO_PNG_SIMD

#include <immintrin.h>

#include <cstring>

namespace lumio {
namespace {

template <int Bpp>
inline __m128i LoadPixel(const uint8_t* p) {
  if constexpr (Bpp <= 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(v));
  } else {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  }
}

template <int Bpp>
inline void StorePixel(uint8_t* p, __m128i v) {
  if constexpr (Bpp <= 4) {
    const auto bits = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &bits, Bpp);
  } else {
    const auto bits = static_cast<uint64_t>(_mm_cvtsi128_si64(v));
    std::memcpy(p, &bits, Bpp);
  }
}

template <int Bpp>
void SubPixels(uint8_t* row, size_t bytes) {
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i + Bpp <= bytes; i += Bpp) {
    a = _mm_add_epi8(LoadPixel<Bpp>(row + i), a);
    StorePixel<Bpp>(row + i, a);
  }
}

template <int Bpp>
void AveragePixels(uint8_t* row, const uint8_t* previous, size_t bytes) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i + Bpp <= bytes; i += Bpp) {
    const __m128i b = LoadPixel<Bpp>(previous + i);
    // pavgb rounds up; the odd sums lose that one again.
    const __m128i mean =
        _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(LoadPixel<Bpp>(row + i), mean);
    StorePixel<Bpp>(row + i, a);
  }
}

struct AbsBySse2 {
  static __m128i Of(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }
};
struct AbsBySsse3 {
  __attribute__((target("ssse3"))) static __m128i Of(__m128i x) { return _mm_abs_epi16(x); }
};

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// a, b, c and the result in 16-bit lanes; the nearest of a, b, c to a + b - c, ties to a, b.
template <int Bpp, typename Abs>
__attribute__((always_inline)) inline void PaethPixels(uint8_t* row, const uint8_t* previous,
                                                       size_t bytes) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = zero;
  __m128i c = zero;
  for (size_t i = 0; i + Bpp <= bytes; i += Bpp) {
    const __m128i b = _mm_unpacklo_epi8(LoadPixel<Bpp>(previous + i), zero);
    const __m128i towardsB = _mm_sub_epi16(b, c);
    const __m128i towardsA = _mm_sub_epi16(a, c);
    const __m128i pa = Abs::Of(towardsB);
    const __m128i pb = Abs::Of(towardsA);
    const __m128i pc = Abs::Of(_mm_add_epi16(towardsA, towardsB));
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    const __m128i nearest = Select(_mm_cmpeq_epi16(pa, smallest), a,
                                   Select(_mm_cmpeq_epi16(pb, smallest), b, c));
    const __m128i x = _mm_unpacklo_epi8(LoadPixel<Bpp>(row + i), zero);
    a = _mm_and_si128(_mm_add_epi16(x, nearest), _mm_set1_epi16(0xFF));
    StorePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
    c = b;
  }
}

// The same choice by two blends: b unless c is strictly nearer than b, then a unless b or c is
// strictly nearer than a; with blendv and the shorter chain from one pixel to the next.
template <int Bpp>
__attribute__((target("sse4.1"), always_inline)) inline void PaethPixelsByBlends(
    uint8_t* row, const uint8_t* previous, size_t bytes) {
  const __m128i low = _mm_set1_epi16(0xFF);
  __m128i a = _mm_setzero_si128();
  __m128i c = a;
  for (size_t i = 0; i + Bpp <= bytes; i += Bpp) {
    const __m128i b = _mm_cvtepu8_epi16(LoadPixel<Bpp>(previous + i));
    const __m128i towardsB = _mm_sub_epi16(b, c);
    const __m128i towardsA = _mm_sub_epi16(a, c);
    const __m128i pa = _mm_abs_epi16(towardsB);
    const __m128i pb = _mm_abs_epi16(towardsA);
    const __m128i pc = _mm_abs_epi16(_mm_add_epi16(towardsA, towardsB));
    const __m128i bOrC = _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc));
    const __m128i nearest =
        _mm_blendv_epi8(a, bOrC, _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc)));
    const __m128i x = _mm_cvtepu8_epi16(LoadPixel<Bpp>(row + i));
    a = _mm_and_si128(_mm_add_epi16(x, nearest), low);
    StorePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
    c = b;
  }
}

// Calls f.template operator()<Bpp>() for the pixel sizes the kernels take.
template <typename F>
inline void ByPixelSize(uint32_t bpp, F&& f) {
  switch (bpp) {
    case 3: f.template operator()<3>(); break;
    case 4: f.template operator()<4>(); break;
    case 6: f.template operator()<6>(); break;
    case 8: f.template operator()<8>(); break;
    default: break;
  }
}

}  // namespace

void UnfilterSubSse2(uint8_t* row, const uint8_t*, size_t bytes, uint32_t bpp) {
  ByPixelSize(bpp, [&]<int Bpp>() { SubPixels<Bpp>(row, bytes); });
}

void UnfilterUpSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
  }
  UnfilterUpPlain(row + i, previous + i, bytes - i, bpp);
}

void UnfilterAverageSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp) {
  ByPixelSize(bpp, [&]<int Bpp>() { AveragePixels<Bpp>(row, previous, bytes); });
}

void UnfilterPaethSse2(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp) {
  ByPixelSize(bpp, [&]<int Bpp>() { PaethPixels<Bpp, AbsBySse2>(row, previous, bytes); });
}

__attribute__((target("ssse3"))) void UnfilterPaethSsse3(uint8_t* row, const uint8_t* previous,
                                                         size_t bytes, uint32_t bpp) {
  switch (bpp) {
    case 3: PaethPixels<3, AbsBySsse3>(row, previous, bytes); break;
    case 4: PaethPixels<4, AbsBySsse3>(row, previous, bytes); break;
    case 6: PaethPixels<6, AbsBySsse3>(row, previous, bytes); break;
    case 8: PaethPixels<8, AbsBySsse3>(row, previous, bytes); break;
    default: break;
  }
}

__attribute__((target("sse4.1"))) void UnfilterPaethSse41(uint8_t* row, const uint8_t* previous,
                                                          size_t bytes, uint32_t bpp) {
  switch (bpp) {
    case 3: PaethPixelsByBlends<3>(row, previous, bytes); break;
    case 4: PaethPixelsByBlends<4>(row, previous, bytes); break;
    case 6: PaethPixelsByBlends<6>(row, previous, bytes); break;
    case 8: PaethPixelsByBlends<8>(row, previous, bytes); break;
    default: break;
  }
}

}  // namespace lumio

#endif
