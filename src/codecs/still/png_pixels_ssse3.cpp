// The 8-bit RGB and RGBA pixel output in 128-bit vectors: byte shuffles into blue-green-red,
// and for RGBA the products c * a in 16-bit lanes divided by 255 with rounding as
// (t + (t >> 8)) >> 8 for t = c * a + 128, which equals (c * a + 127) / 255 for every c and a.
#include "codecs/still/png_pixels.h"

#ifdef LUMIO_PNG_PIXELS_SSSE3

#include <immintrin.h>

namespace lumio {
namespace {

#define LUMIO_SSSE3 __attribute__((target("ssse3")))

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Two pixels' c * a + 127 in 16-bit lanes, divided by 255.
inline __m128i OverBlackLanes(__m128i rgba) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, 0xFF), 0xFF);
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(rgba, alpha), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

}  // namespace

// Five pixels a step from 16 loaded bytes; the sixteenth stored byte is rewritten by the next
// step or the plain tail. Loads reach at most 2 bytes past the row (inside its slack).
LUMIO_SSSE3 uint32_t RgbToBgrSsse3(const uint8_t* rgb, uint8_t* bgr, uint32_t width) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  uint32_t x = 0;
  for (; x + 6 <= width; x += 5) Store(bgr + 3 * x, _mm_shuffle_epi8(Load(rgb + 3 * x), order));
  return x;
}

// Four pixels a step; the last four stored bytes are rewritten by the next step or the tail.
LUMIO_SSSE3 uint32_t RgbaOverBlackSsse3(const uint8_t* rgba, uint8_t* bgr, uint32_t width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  uint32_t x = 0;
  for (; x + 6 <= width; x += 4) {
    const __m128i pixels = Load(rgba + 4 * x);
    const __m128i low = OverBlackLanes(_mm_unpacklo_epi8(pixels, zero));
    const __m128i high = OverBlackLanes(_mm_unpackhi_epi8(pixels, zero));
    Store(bgr + 3 * x, _mm_shuffle_epi8(_mm_packus_epi16(low, high), order));
  }
  return x;
}

}  // namespace lumio

#endif
