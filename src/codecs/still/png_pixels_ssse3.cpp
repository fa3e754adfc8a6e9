// The 8-bit grey, grey + alpha, RGB and RGBA pixel output in 128-bit vectors: byte shuffles
// into blue-green-red, and with alpha the products c * a in 16-bit lanes divided by 255 with
// rounding as (t + (t >> 8)) >> 8 for t = c * a + 128, which equals (c * a + 127) / 255 for
// every c and a.
#include "codecs/still/png_pixels.h"

#if LUMIO_X86_SIMD

#include "base/rgb_order.h"

namespace lumio {
namespace {

inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Each lane times the lane the shuffle picks for it (its pixel's alpha), rounded over 255.
template <int AlphaLanes>
inline __m128i OverBlackLanes(__m128i lanes) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, AlphaLanes), AlphaLanes);
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, alpha), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
constexpr int kAlphaOfRgba = 0xFF;  // lane 3 of each pixel's four
constexpr int kAlphaOfGreyAlpha = 0xF5;  // lanes 1, 1, 3, 3: each pixel's second

// Three shuffles that repeat each of 16 bytes three times.
LUMIO_TARGET_SSSE3 inline void StoreTripled(uint8_t* out, __m128i v) {
  Store(out, _mm_shuffle_epi8(v, _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5)));
  Store(out + 16,
        _mm_shuffle_epi8(v, _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10)));
  Store(out + 32, _mm_shuffle_epi8(v, _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14,
                                                    14, 14, 15, 15, 15)));
}

}  // namespace

// The shared red-blue swap, five pixels a step.
LUMIO_TARGET_SSSE3 uint32_t RgbToBgrSsse3(const uint8_t* rgb, uint8_t* bgr, uint32_t width) {
  return static_cast<uint32_t>(CopyRgbAsBgrLeadSsse3(rgb, bgr, width));
}

// Four pixels a step; the last four stored bytes are rewritten by the next step or the tail.
LUMIO_TARGET_SSSE3 uint32_t RgbaOverBlackSsse3(const uint8_t* rgba, uint8_t* bgr, uint32_t width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  uint32_t x = 0;
  for (; x + 6 <= width; x += 4) {
    const __m128i pixels = Load(rgba + 4 * x);
    const __m128i low = OverBlackLanes<kAlphaOfRgba>(_mm_unpacklo_epi8(pixels, zero));
    const __m128i high = OverBlackLanes<kAlphaOfRgba>(_mm_unpackhi_epi8(pixels, zero));
    Store(bgr + 3 * x, _mm_shuffle_epi8(_mm_packus_epi16(low, high), order));
  }
  return x;
}

// Sixteen pixels a step, their 48 bytes stored exactly.
LUMIO_TARGET_SSSE3 uint32_t GreyToBgrSsse3(const uint8_t* grey, uint8_t* bgr, uint32_t width) {
  uint32_t x = 0;
  for (; x + 16 <= width; x += 16) StoreTripled(bgr + 3 * x, Load(grey + x));
  return x;
}

// Sixteen pixels a step: each half's grey bytes composited in the even lanes, packed so that
// grey i lands in byte 2i of a vector, then gathered and tripled.
LUMIO_TARGET_SSSE3 uint32_t GreyAlphaOverBlackSsse3(const uint8_t* greyAlpha, uint8_t* bgr,
                                             uint32_t width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i evens = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
  uint32_t x = 0;
  for (; x + 16 <= width; x += 16) {
    __m128i half[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i pixels = Load(greyAlpha + 2 * x + 16 * h);
      const __m128i low = OverBlackLanes<kAlphaOfGreyAlpha>(_mm_unpacklo_epi8(pixels, zero));
      const __m128i high = OverBlackLanes<kAlphaOfGreyAlpha>(_mm_unpackhi_epi8(pixels, zero));
      half[h] = _mm_shuffle_epi8(_mm_packus_epi16(low, high), evens);
    }
    StoreTripled(bgr + 3 * x, _mm_unpacklo_epi64(half[0], half[1]));
  }
  return x;
}

}  // namespace lumio

#endif
