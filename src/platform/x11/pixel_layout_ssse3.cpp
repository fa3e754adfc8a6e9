// Four red-green-blue pixels (twelve bytes) spread over four 32-bit pixels by one byte shuffle,
// the spare bits ORed in.
#include "platform/x11/pixel_layout.h"

#if defined(LUMIO_X86_SIMD)

namespace lumio {

LUMIO_TARGET_SSSE3 size_t PackByteChannelsLeadSsse3(const uint8_t* rgb, size_t count,
                                                    uint8_t* out, const uint8_t* shuffle,
                                                    uint32_t spare) {
  const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle));
  const __m128i spareBits = _mm_set1_epi32(static_cast<int>(spare));
  size_t i = 0;
  // Sixteen bytes are read for twelve: the loop stops while two more pixels follow.
  for (; i + 6 <= count; i += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                     _mm_or_si128(_mm_shuffle_epi8(pixels, order), spareBits));
  }
  return i;
}

}  // namespace lumio

#endif
