// The output stage in eight 32-bit lanes: one vector is a row of a block, chroma is widened
// to two pixels a sample by one lane permute, and eight pixels leave as 24 bytes after one
// byte shuffle.
#include "codecs/jpeg/jpeg_output_route.h"
#include "codecs/jpeg/jpeg_simd.h"
#include "codecs/jpeg/jpeg_transform.h"

#if LUMIO_X86_SIMD

namespace lumio {
namespace {

// Eight pixels from the luminance row plus the chroma terms, clamped by the saturating packs
// (the sum shifted right by 20 fits 16 bits): their 24 bytes in the low six 32-bit lanes, the
// upper two undefined.
LUMIO_TARGET_AVX2 inline __m256i PackPixels(__m256i y, __m256i blue, __m256i green, __m256i red) {
  const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(y, blue), 20);
  const __m256i g = _mm256_srai_epi32(_mm256_add_epi32(y, green), 20);
  const __m256i r = _mm256_srai_epi32(_mm256_add_epi32(y, red), 20);
  const __m256i bytes =
      _mm256_packus_epi16(_mm256_packs_epi32(b, g), _mm256_packs_epi32(r, r));
  const __m256i order = _mm256_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1,
                                         0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
  return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, order),
                                     _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
}

// Sixteen pixels as 48 bytes in two stores: the first 24 and 8 of the second, then 16.
LUMIO_TARGET_AVX2 inline void StoreSixteen(uint8_t* out, __m256i first, __m256i second) {
  const __m256i head = _mm256_blend_epi32(
      first, _mm256_permutevar8x32_epi32(second, _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 0, 1)),
      0xC0);
  const __m256i tail = _mm256_permutevar8x32_epi32(second, _mm256_setr_epi32(2, 3, 4, 5, 0, 0, 0, 0));
  Store8(out, head);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm256_castsi256_si128(tail));
}

LUMIO_TARGET_AVX2 inline void StorePixels(uint8_t* out, __m256i y, __m256i blue, __m256i green,
                                   __m256i red) {
  const __m256i packed = PackPixels(y, blue, green, red);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
}

LUMIO_TARGET_AVX2 inline void StoreRow(uint8_t* out, int32_t cols, __m256i y, __m256i blue,
                                __m256i green, __m256i red) {
  if (cols == 8) {
    StorePixels(out, y, blue, green, red);
    return;
  }
  alignas(32) uint32_t sums[3][8];
  Store8(sums[0], _mm256_add_epi32(y, blue));
  Store8(sums[1], _mm256_add_epi32(y, green));
  Store8(sums[2], _mm256_add_epi32(y, red));
  StoreClipped(out, cols, sums[0], sums[1], sums[2]);
}

// Four chroma terms from at, each doubled: two pixels a chroma sample.
LUMIO_TARGET_AVX2 inline __m256i Doubled(const uint32_t* at) {
  const __m256i four = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
  return _mm256_permutevar8x32_epi32(four, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
}

struct Avx2Route {
  LUMIO_TARGET_AVX2 static void Samples(const int32_t* rows, RowShape shape, int32_t* samples) {
    if (shape.flat || shape.rows == 1) {
      // Only t(0) is left: each column's samples equal 8 times its row-0 entry.
      const __m256i top = shape.flat ? _mm256_set1_epi32(rows[0]) : Load8(rows);
      const __m256i row = _mm256_slli_epi32(top, 3);
      for (int y = 0; y < 8; ++y) Store8(samples + 8 * y, row);
      return;
    }
    InverseColumnsAvx2(rows, shape.rows, samples);
  }

  LUMIO_TARGET_AVX2 static void Terms(const int32_t* cbSamples, const int32_t* crSamples, int count,
                               ChromaTerms& t) {
    const __m256i shift = _mm256_set1_epi32(kLevelShift);
    for (int i = 0; i < 64; i += 8) {
      const __m256i cb = _mm256_srai_epi32(
          count == 1 ? _mm256_set1_epi32(cbSamples[0]) : Load8(cbSamples + i), 15);
      const __m256i cr = _mm256_srai_epi32(
          count == 1 ? _mm256_set1_epi32(crSamples[0]) : Load8(crSamples + i), 15);
      Store8(t.blue + i, _mm256_add_epi32(_mm256_add_epi32(Times8(cb, kBlueFromCb), shift),
                                          Times8(cr, kBlueFromCr)));
      Store8(t.green + i, _mm256_add_epi32(_mm256_add_epi32(Times8(cb, kGreenFromCb), shift),
                                           Times8(cr, kGreenFromCr)));
      Store8(t.red + i, _mm256_add_epi32(Times8(cr, kRedFromCr), shift));
    }
  }

  template <int ShiftX, int ShiftY>
  LUMIO_TARGET_AVX2 static void Colour(const JpegFrame& f, const int32_t* luma, const ChromaTerms& t,
                                int32_t row, int32_t column, int cx, int cy) {
    const int32_t cols = std::min(f.width - column, 8);
    const int32_t rows = std::min(f.height - row, 8);
    if (cols <= 0 || rows <= 0) return;
    // Rows are bottom-up: each picture row down is one stride back.
    uint8_t* out = PixelAddress(f, row, column);
    const uint32_t* blue = t.blue + 8 * cy + cx;
    const uint32_t* green = t.green + 8 * cy + cx;
    const uint32_t* red = t.red + 8 * cy + cx;
    for (int32_t i = 0; i < rows; ++i, out -= f.stride, luma += 8) {
      const int c = 8 * (i >> ShiftY);
      if constexpr (ShiftX == 0) {
        StoreRow(out, cols, Load8(luma), Load8(blue + c), Load8(green + c), Load8(red + c));
      } else {
        StoreRow(out, cols, Load8(luma), Doubled(blue + c), Doubled(green + c), Doubled(red + c));
      }
    }
  }

  static constexpr bool kPairs = true;

  // Chroma columns 0-3 widened for the left block, 4-7 for the right one.
  template <int ShiftY>
  LUMIO_TARGET_AVX2 static void Pair(const JpegFrame& f, const int32_t* left, const int32_t* right,
                              const ChromaTerms& t, int32_t row, int32_t column, int cy) {
    if (f.width - column < 16) {
      Colour<1, ShiftY>(f, left, t, row, column, 0, cy);
      Colour<1, ShiftY>(f, right, t, row, column + 8, 4, cy);
      return;
    }
    const int32_t rows = std::min(f.height - row, 8);
    if (rows <= 0) return;  // the lower blocks of an MCU below the picture's last row
    const __m256i lowHalf = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i highHalf = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    uint8_t* out = PixelAddress(f, row, column);
    for (int32_t i = 0; i < rows; ++i, out -= f.stride, left += 8, right += 8) {
      const int c = 8 * (cy + (i >> ShiftY));
      const __m256i blue = Load8(t.blue + c), green = Load8(t.green + c), red = Load8(t.red + c);
      const __m256i first =
          PackPixels(Load8(left), _mm256_permutevar8x32_epi32(blue, lowHalf),
                     _mm256_permutevar8x32_epi32(green, lowHalf),
                     _mm256_permutevar8x32_epi32(red, lowHalf));
      const __m256i second =
          PackPixels(Load8(right), _mm256_permutevar8x32_epi32(blue, highHalf),
                     _mm256_permutevar8x32_epi32(green, highHalf),
                     _mm256_permutevar8x32_epi32(red, highHalf));
      StoreSixteen(out, first, second);
    }
  }

  LUMIO_TARGET_AVX2 static void Grey(const JpegFrame& f, const int32_t* luma, int32_t row,
                              int32_t column) {
    const int32_t cols = std::min(f.width - column, 8);
    const int32_t rows = std::min(f.height - row, 8);
    if (cols <= 0 || rows <= 0) return;
    const __m256i shift = _mm256_set1_epi32(kLevelShift);
    for (int32_t i = 0; i < rows; ++i) {
      StoreRow(PixelAddress(f, row + i, column), cols, Load8(luma + 8 * i), shift, shift, shift);
    }
  }
};

}  // namespace

void OutputMcuAvx2(const JpegDecoder& d, const JpegFrame& f, McuOrigin o,
                   const RowShape* shapes) {
  OutputMcuBy<Avx2Route>(d, f, o, shapes);
}

}  // namespace lumio

#endif
