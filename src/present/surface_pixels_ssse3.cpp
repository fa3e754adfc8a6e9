// The 16-bit packing gathers each channel of eight pixels into 16-bit lanes by two byte shuffles
// and shifts it into its field. The 32-bit one spreads four pixels' twelve bytes over sixteen by
// one shuffle and keeps each fourth byte of the surface by a mask.
#include "present/surface_pixels.h"

#if defined(LUMIO_X86_SIMD)

namespace lumio {

namespace {

// One channel of eight pixels in 16-bit lanes: pixels 0-3 from the bytes at 0, pixels 4-7 from
// those at 8 (the value of pixel p at byte 3p + channel), each shifted to its field.
LUMIO_TARGET_SSSE3 LUMIO_ALWAYS_INLINE __m128i Field(__m128i low, __m128i high, int channel,
                                                     const ColourField& field) {
  const auto b = [channel](int p) { return static_cast<char>(3 * p + channel); };
  const char z = static_cast<char>(0x80);
  const __m128i fromLow = _mm_setr_epi8(b(0), z, b(1), z, b(2), z, b(3), z, z, z, z, z, z, z, z, z);
  const __m128i fromHigh = _mm_setr_epi8(
      z, z, z, z, z, z, z, z, static_cast<char>(b(4) - 8), z, static_cast<char>(b(5) - 8), z,
      static_cast<char>(b(6) - 8), z, static_cast<char>(b(7) - 8), z);
  const __m128i values =
      _mm_or_si128(_mm_shuffle_epi8(low, fromLow), _mm_shuffle_epi8(high, fromHigh));
  return _mm_sll_epi16(_mm_srl_epi16(values, _mm_cvtsi32_si128(field.shift)),
                       _mm_cvtsi32_si128(field.position));
}

}  // namespace

LUMIO_TARGET_SSSE3 void PackTo16Ssse3(const uint8_t* bgr, uint8_t* out, int count,
                                      const Format16& format) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * i + 8));
    const __m128i pixels = _mm_or_si128(
        _mm_or_si128(Field(low, high, 0, format.blue), Field(low, high, 1, format.green)),
        Field(low, high, 2, format.red));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), pixels);
  }
  PackTo16Plain(bgr + 3 * i, out + 2 * i, count - i, format);
}

LUMIO_TARGET_SSSE3 void PutInto32Ssse3(const uint8_t* bgr, uint8_t* out, int count) {
  const char z = static_cast<char>(0x80);
  const __m128i spread = _mm_setr_epi8(0, 1, 2, z, 3, 4, 5, z, 6, 7, 8, z, 9, 10, 11, z);
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  // Sixteen bytes are read for twelve: the loop stops while two more pixels follow.
  for (; i + 6 <= count; i += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 3 * i));
    __m128i* target = reinterpret_cast<__m128i*>(out + 4 * i);
    const __m128i kept = _mm_and_si128(_mm_loadu_si128(target), fourth);
    _mm_storeu_si128(target, _mm_or_si128(kept, _mm_shuffle_epi8(pixels, spread)));
  }
  PutInto32Plain(bgr + 3 * i, out + 4 * i, count - i);
}

}  // namespace lumio

#endif
