// The Photo CD colour conversion in 256-bit vectors: 32 pixels a step, their sums in sixteen
// 16-bit lanes per half, the 96 bytes by in-lane byte shuffles and two lane permutes.
#include "codecs/still/photo_cd_colour.h"
#include "codecs/still/photo_cd_rows.h"

#if LUMIO_X86_SIMD

namespace lumio {
namespace {

LUMIO_TARGET_AVX2 inline __m256i Fraction(__m256i magnitude, uint16_t fraction) {
  return _mm256_mulhi_epu16(magnitude, _mm256_set1_epi16(static_cast<int16_t>(fraction)));
}

struct Sums {
  __m256i blue, green, red;
};

// Sixteen pixels' channel sums before clamping (the whole parts and signs as checked in
// photo_cd_ssse3.cpp).
LUMIO_TARGET_AVX2 inline Sums ChannelSums(__m256i y, __m256i c1, __m256i c2) {
  const __m256i luminance = _mm256_add_epi16(y, Fraction(y, kLuminanceProduct.fraction));
  const __m256i d1 =
      _mm256_sub_epi16(c1, _mm256_set1_epi16(static_cast<int16_t>(kBlueFromC1Product.offset)));
  const __m256i d2 =
      _mm256_sub_epi16(c2, _mm256_set1_epi16(static_cast<int16_t>(kRedFromC2Product.offset)));
  const __m256i m1 = _mm256_abs_epi16(d1);
  const __m256i m2 = _mm256_abs_epi16(d2);
  const __m256i blue = _mm256_sign_epi16(
      _mm256_add_epi16(_mm256_add_epi16(m1, m1), Fraction(m1, kBlueFromC1Product.fraction)), d1);
  const __m256i red =
      _mm256_sign_epi16(_mm256_add_epi16(m2, Fraction(m2, kRedFromC2Product.fraction)), d2);
  const __m256i green1 = _mm256_sign_epi16(Fraction(m1, kGreenFromC1Product.fraction), d1);
  const __m256i green2 = _mm256_sign_epi16(Fraction(m2, kGreenFromC2Product.fraction), d2);
  return {_mm256_add_epi16(luminance, blue),
          _mm256_sub_epi16(_mm256_sub_epi16(luminance, green1), green2),
          _mm256_add_epi16(luminance, red)};
}

// 32 clamped bytes in pixel order from the sums of pixels 0-15 and 16-31 (the pack works per
// 128-bit lane; the permute puts its quarters back in order).
LUMIO_TARGET_AVX2 inline __m256i Clamp(__m256i low, __m256i high) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

LUMIO_TARGET_AVX2 inline __m256i Mask(int vector, int plane) {
  return _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(kPcdInterleave.from[vector][plane])));
}

LUMIO_TARGET_AVX2 inline __m256i Interleaved(int v, __m256i blue, __m256i green, __m256i red) {
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_shuffle_epi8(blue, Mask(v, 0)), _mm256_shuffle_epi8(green, Mask(v, 1))),
      _mm256_shuffle_epi8(red, Mask(v, 2)));
}

LUMIO_TARGET_AVX2 inline void Store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Thirty-two pixels: each lane makes the 48 bytes of its sixteen in three parts, which the
// lane permutes put in order.
LUMIO_TARGET_AVX2 inline void StorePixels(uint8_t* out, __m256i blue, __m256i green, __m256i red) {
  const __m256i first = Interleaved(0, blue, green, red);
  const __m256i second = Interleaved(1, blue, green, red);
  const __m256i third = Interleaved(2, blue, green, red);
  Store(out, _mm256_permute2x128_si256(first, second, 0x20));
  Store(out + 32, _mm256_permute2x128_si256(third, first, 0x30));
  Store(out + 64, _mm256_permute2x128_si256(second, third, 0x31));
}

// Sixteen samples widened to 16 bits.
LUMIO_TARGET_AVX2 inline __m256i Widen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

LUMIO_TARGET_AVX2 inline Sums Widened(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2) {
  return ChannelSums(Widen(luma), Widen(c1), Widen(c2));
}

}  // namespace

LUMIO_TARGET_AVX2 void ConvertRowAvx2(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2,
                                   uint8_t* bgr) {
  for (int x = 0; x < kPcdRowWidth; x += 32) {
    const Sums low = Widened(luma + x, c1 + x, c2 + x);
    const Sums high = Widened(luma + x + 16, c1 + x + 16, c2 + x + 16);
    // Saturation to unsigned bytes is the clamp: the sums fit 16 bits (photo_cd_colour.h).
    StorePixels(bgr + 3 * x, Clamp(low.blue, high.blue), Clamp(low.green, high.green),
                Clamp(low.red, high.red));
  }
}

}  // namespace lumio

#endif
