// The Photo CD row kernels in 16-byte vectors: chroma means by byte averages, the colour
// conversion of 16 pixels at a time in 16-bit lanes (the table entries as multiplies, see
// PhotoYccProduct) and their 48 bytes by byte shuffles.
#include <cstring>

#include "codecs/still/photo_cd_colour.h"
#include "codecs/still/photo_cd_rows.h"

#if LUMIO_X86_SIMD

namespace lumio {
namespace {

// The whole parts and signs the kernels build in; the fractions and offsets come from the
// products themselves.
static_assert(kLuminanceProduct.whole == 1 && kBlueFromC1Product.whole == 2 &&
              kRedFromC2Product.whole == 1 && kGreenFromC1Product.whole == 0 &&
              kGreenFromC2Product.whole == 0);
static_assert(!kLuminanceProduct.negated && !kBlueFromC1Product.negated &&
              !kRedFromC2Product.negated && kGreenFromC1Product.negated &&
              kGreenFromC2Product.negated);
static_assert(kLuminanceProduct.offset == 0 &&
              kBlueFromC1Product.offset == kGreenFromC1Product.offset &&
              kRedFromC2Product.offset == kGreenFromC2Product.offset);

// (a + b) / 2 per byte: the rounded-up average, less the half it added to odd sums.
inline __m128i TruncatedMean(__m128i a, __m128i b) {
  return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

LUMIO_TARGET_SSSE3 inline __m128i Fraction(__m128i magnitude, uint16_t fraction) {
  return _mm_mulhi_epu16(magnitude, _mm_set1_epi16(static_cast<int16_t>(fraction)));
}

struct Sums {
  __m128i blue, green, red;
};

// Eight pixels' channel sums before clamping, from samples widened to 16 bits.
LUMIO_TARGET_SSSE3 inline Sums ChannelSums(__m128i y, __m128i c1, __m128i c2) {
  const __m128i luminance = _mm_add_epi16(y, Fraction(y, kLuminanceProduct.fraction));
  const __m128i d1 = _mm_sub_epi16(c1, _mm_set1_epi16(static_cast<int16_t>(kBlueFromC1Product.offset)));
  const __m128i d2 = _mm_sub_epi16(c2, _mm_set1_epi16(static_cast<int16_t>(kRedFromC2Product.offset)));
  const __m128i m1 = _mm_abs_epi16(d1);
  const __m128i m2 = _mm_abs_epi16(d2);
  const __m128i blue = _mm_sign_epi16(
      _mm_add_epi16(_mm_add_epi16(m1, m1), Fraction(m1, kBlueFromC1Product.fraction)), d1);
  const __m128i red = _mm_sign_epi16(_mm_add_epi16(m2, Fraction(m2, kRedFromC2Product.fraction)), d2);
  const __m128i green1 = _mm_sign_epi16(Fraction(m1, kGreenFromC1Product.fraction), d1);
  const __m128i green2 = _mm_sign_epi16(Fraction(m2, kGreenFromC2Product.fraction), d2);
  return {_mm_add_epi16(luminance, blue),
          _mm_sub_epi16(_mm_sub_epi16(luminance, green1), green2),
          _mm_add_epi16(luminance, red)};
}

LUMIO_TARGET_SSSE3 inline __m128i Mask(int vector, int plane) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kPcdInterleave.from[vector][plane]));
}

// Sixteen pixels from their blue, green and red bytes.
LUMIO_TARGET_SSSE3 inline void StorePixels(uint8_t* out, __m128i blue, __m128i green, __m128i red) {
  for (int v = 0; v < 3; ++v) {
    const __m128i bytes =
        _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(blue, Mask(v, 0)), _mm_shuffle_epi8(green, Mask(v, 1))),
                     _mm_shuffle_epi8(red, Mask(v, 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * v), bytes);
  }
}

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

}  // namespace

void UpsampleChromaSse2(const uint8_t* samples, uint8_t* full) {
  // The samples with the last one repeated after them, so every step can read its next ones.
  alignas(16) uint8_t padded[kPcdChromaWidth + 16];
  std::memcpy(padded, samples, kPcdChromaWidth);
  padded[kPcdChromaWidth] = samples[kPcdChromaWidth - 1];
  for (int k = 0; k < kPcdChromaWidth; k += 16) {
    const __m128i these = Load(padded + k);
    const __m128i means = TruncatedMean(these, Load(padded + k + 1));
    Store(full + 2 * k, _mm_unpacklo_epi8(these, means));
    Store(full + 2 * k + 16, _mm_unpackhi_epi8(these, means));
  }
}

void AverageRowsSse2(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  for (int x = 0; x < kPcdRowWidth; x += 16) Store(out + x, TruncatedMean(Load(a + x), Load(b + x)));
}

LUMIO_TARGET_SSSE3 void ReverseRowSsse3(const uint8_t* row, uint8_t* reversed) {
  const __m128i backwards = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (int x = 0; x < kPcdRowWidth; x += 16) {
    Store(reversed + x, _mm_shuffle_epi8(Load(row + kPcdRowWidth - 16 - x), backwards));
  }
}

LUMIO_TARGET_SSSE3 void ConvertRowSsse3(const uint8_t* luma, const uint8_t* c1, const uint8_t* c2,
                                     uint8_t* bgr) {
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < kPcdRowWidth; x += 16) {
    const __m128i y = Load(luma + x), u = Load(c1 + x), v = Load(c2 + x);
    const Sums low = ChannelSums(_mm_unpacklo_epi8(y, zero), _mm_unpacklo_epi8(u, zero),
                                 _mm_unpacklo_epi8(v, zero));
    const Sums high = ChannelSums(_mm_unpackhi_epi8(y, zero), _mm_unpackhi_epi8(u, zero),
                                  _mm_unpackhi_epi8(v, zero));
    // Saturation to unsigned bytes is the clamp: the sums fit 16 bits (photo_cd_colour.h).
    StorePixels(bgr + 3 * x, _mm_packus_epi16(low.blue, high.blue),
                _mm_packus_epi16(low.green, high.green), _mm_packus_epi16(low.red, high.red));
  }
}

// Four pixels of each of four rows become four runs of four pixels (one per column): the pixels
// spread to 32-bit lanes, a 4 x 4 transpose of the lanes, and the lanes packed back to 12 bytes.
LUMIO_TARGET_SSSE3 void PlaceTurnedRowsSsse3(const uint8_t* const* rows, uint8_t* out,
                                          ptrdiff_t xStep) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  for (int x = 0; x < kPcdRowWidth; x += 4) {
    __m128i runs[4][4];  // [column x + k][group of four rows]: 12 bytes each
    for (int group = 0; group < 4; ++group) {
      __m128i r[4];
      for (int j = 0; j < 4; ++j) r[j] = _mm_shuffle_epi8(Load(rows[4 * group + j] + 3 * x), spread);
      const __m128i low01 = _mm_unpacklo_epi32(r[0], r[1]), high01 = _mm_unpackhi_epi32(r[0], r[1]);
      const __m128i low23 = _mm_unpacklo_epi32(r[2], r[3]), high23 = _mm_unpackhi_epi32(r[2], r[3]);
      runs[0][group] = _mm_shuffle_epi8(_mm_unpacklo_epi64(low01, low23), pack);
      runs[1][group] = _mm_shuffle_epi8(_mm_unpackhi_epi64(low01, low23), pack);
      runs[2][group] = _mm_shuffle_epi8(_mm_unpacklo_epi64(high01, high23), pack);
      runs[3][group] = _mm_shuffle_epi8(_mm_unpackhi_epi64(high01, high23), pack);
    }
    for (int k = 0; k < 4; ++k) {
      const __m128i* g = runs[k];
      uint8_t* to = out + (x + k) * xStep;
      Store(to, _mm_or_si128(g[0], _mm_slli_si128(g[1], 12)));
      Store(to + 16, _mm_or_si128(_mm_srli_si128(g[1], 4), _mm_slli_si128(g[2], 8)));
      Store(to + 32, _mm_or_si128(_mm_srli_si128(g[2], 8), _mm_slli_si128(g[3], 4)));
    }
  }
}

}  // namespace lumio

#endif
