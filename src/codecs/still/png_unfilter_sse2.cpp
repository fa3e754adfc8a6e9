// The PNG filters in 128-bit vectors, one pixel of 1 to 8 bytes at a time: each pixel
// depends on the one to its left, so the gain is in doing all its bytes at once (Paeth's
// predictor in 16-bit lanes, at three levels). Up has no such dependency and takes 16 bytes a
// step. Loads may read up to 3 bytes past a pixel (inside the row's slack); stores write the
// pixel's bytes only.
#include "codecs/still/png_unfilter.h"

#if LUMIO_X86_SIMD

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

// The lane operations that differ by level: the absolute value (SSSE3 has one) and picking
// lanes by a mask (SSE4.1 blends in one step).
struct Sse2Lanes {
  static __m128i Abs(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }
  static __m128i Choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  }
};
struct Ssse3Lanes : Sse2Lanes {
  LUMIO_TARGET_SSSE3 static __m128i Abs(__m128i x) { return _mm_abs_epi16(x); }
};
struct Sse41Lanes : Ssse3Lanes {
  LUMIO_TARGET_SSE41 static __m128i Choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_blendv_epi8(no, yes, mask);
  }
};

// In 16-bit lanes: of the neighbours a (left), b (above) and c (upper left), the nearest to
// a + b - c, ties to a, then b. Everything that does not need a (this pixel's distance to b,
// b - 2c, and x + b, x + c for the two outcomes without a) is made off the chain from one
// pixel to the next, which is then: a's distances to b and c, their minimum, one compare and
// one choice between the finished results.
template <int Bpp, typename Lanes>
__attribute__((always_inline)) inline void PaethPixels(uint8_t* row, const uint8_t* previous,
                                                       size_t bytes) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_set1_epi16(0xFF);
  __m128i a = zero;
  __m128i c = zero;
  for (size_t i = 0; i + Bpp <= bytes; i += Bpp) {
    const __m128i b = _mm_unpacklo_epi8(LoadPixel<Bpp>(previous + i), zero);
    const __m128i x = _mm_unpacklo_epi8(LoadPixel<Bpp>(row + i), zero);
    const __m128i pa = Lanes::Abs(_mm_sub_epi16(b, c));
    const __m128i bMinusTwoC = _mm_sub_epi16(b, _mm_add_epi16(c, c));
    const __m128i withB = _mm_and_si128(_mm_add_epi16(x, b), low);
    const __m128i withC = _mm_and_si128(_mm_add_epi16(x, c), low);
    const __m128i withA = _mm_and_si128(_mm_add_epi16(x, a), low);
    const __m128i pb = Lanes::Abs(_mm_sub_epi16(a, c));
    const __m128i pc = Lanes::Abs(_mm_add_epi16(a, bMinusTwoC));
    const __m128i withBOrC = Lanes::Choose(_mm_cmpgt_epi16(pb, pc), withC, withB);
    a = Lanes::Choose(_mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc)), withBOrC, withA);
    StorePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
    c = b;
  }
}

// Calls f.template operator()<Bpp>() for the pixel sizes the kernels take.
template <typename F>
inline void ByPixelSize(uint32_t bpp, F&& f) {
  switch (bpp) {
    case 1: f.template operator()<1>(); break;
    case 2: f.template operator()<2>(); break;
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
  ByPixelSize(bpp, [&]<int Bpp>() { PaethPixels<Bpp, Sse2Lanes>(row, previous, bytes); });
}

LUMIO_TARGET_SSSE3 void UnfilterPaethSsse3(uint8_t* row, const uint8_t* previous,
                                                         size_t bytes, uint32_t bpp) {
  switch (bpp) {
    case 1: PaethPixels<1, Ssse3Lanes>(row, previous, bytes); break;
    case 2: PaethPixels<2, Ssse3Lanes>(row, previous, bytes); break;
    case 3: PaethPixels<3, Ssse3Lanes>(row, previous, bytes); break;
    case 4: PaethPixels<4, Ssse3Lanes>(row, previous, bytes); break;
    case 6: PaethPixels<6, Ssse3Lanes>(row, previous, bytes); break;
    case 8: PaethPixels<8, Ssse3Lanes>(row, previous, bytes); break;
    default: break;
  }
}

LUMIO_TARGET_SSE41 void UnfilterPaethSse41(uint8_t* row, const uint8_t* previous,
                                                          size_t bytes, uint32_t bpp) {
  switch (bpp) {
    case 1: PaethPixels<1, Sse41Lanes>(row, previous, bytes); break;
    case 2: PaethPixels<2, Sse41Lanes>(row, previous, bytes); break;
    case 3: PaethPixels<3, Sse41Lanes>(row, previous, bytes); break;
    case 4: PaethPixels<4, Sse41Lanes>(row, previous, bytes); break;
    case 6: PaethPixels<6, Sse41Lanes>(row, previous, bytes); break;
    case 8: PaethPixels<8, Sse41Lanes>(row, previous, bytes); break;
    default: break;
  }
}

}  // namespace lumio

#endif
