// The transform passes in eight 32-bit lanes.
#include <bit>

#include "codecs/jpeg/jpeg_simd.h"
#include "codecs/jpeg/jpeg_transform.h"

#if LUMIO_X86_SIMD

namespace lumio {
namespace {

// Basis rows in pairs (0, 1), (2, 3), (4, 5), (6, 7), interleaved by position: one
// multiply-add of a broadcast coefficient pair gives that pair's share of all eight outputs.
struct BasisPairs {
  alignas(32) int16_t lanes[4][16];
};

constexpr BasisPairs MakeBasisPairs() {
  BasisPairs t{};
  for (int p = 0; p < 4; ++p) {
    for (int x = 0; x < 8; ++x) {
      t.lanes[p][2 * x] = static_cast<int16_t>(kBasis[2 * p][x]);
      t.lanes[p][2 * x + 1] = static_cast<int16_t>(kBasis[2 * p + 1][x]);
    }
  }
  return t;
}

constexpr BasisPairs kBasisPairs = MakeBasisPairs();

}  // namespace

LUMIO_TARGET_AVX2 uint8_t InverseRowsAvx2(uint32_t* c, uint64_t present, bool narrow, int32_t* rows) {
  if (!narrow) return InverseRowsFactored(c, present, false, rows);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i basis0 = Load8(kBasisPairs.lanes[0]);
  const __m256i basis1 = Load8(kBasisPairs.lanes[1]);
  const __m256i basis2 = Load8(kBasisPairs.lanes[2]);
  const __m256i basis3 = Load8(kBasisPairs.lanes[3]);
  // Rows up to the last one with a coefficient are all computed, empty ones giving zero: a
  // test per row costs more in mispredicted branches than it saves.
  const int last = (63 - std::countl_zero(present | 1)) >> 3;
  for (int v = 0; v <= last; ++v) {
    uint32_t* d = c + 8 * v;
    // Every coefficient fits 16 bits, so the saturating pack is exact; the products fit 32
    // bits and their sums wrap as the literal sums do.
    const __m256i wide = Load8(d);
    const __m256i pairs = _mm256_broadcastsi128_si256(
        _mm_packs_epi32(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1)));
    const __m256i sum01 = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_shuffle_epi32(pairs, 0x00), basis0),
        _mm256_madd_epi16(_mm256_shuffle_epi32(pairs, 0x55), basis1));
    const __m256i sum23 = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_shuffle_epi32(pairs, 0xAA), basis2),
        _mm256_madd_epi16(_mm256_shuffle_epi32(pairs, 0xFF), basis3));
    Store8(rows + 8 * v, _mm256_add_epi32(sum01, sum23));
    Store8(d, zero);
  }
  for (int v = last + 1; v < 8; ++v) Store8(rows + 8 * v, zero);
  return static_cast<uint8_t>((2u << last) - 1);
}

namespace {

// With Upper false rows 4 to 7 are zero and their terms drop out.
template <bool Upper>
LUMIO_TARGET_AVX2 inline void ColumnsAvx2(const int32_t* rows, int32_t* samples) {
  // Row v of the row block is column v of the pass: one vector holds it for all eight x.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i t0 = _mm256_slli_epi32(Load8(rows), 3);
  const __m256i t4 = Upper ? _mm256_slli_epi32(Load8(rows + 32), 3) : zero;
  const __m256i s1 = _mm256_srai_epi32(Load8(rows + 8), 11);
  const __m256i s2 = _mm256_srai_epi32(Load8(rows + 16), 11);
  const __m256i s3 = _mm256_srai_epi32(Load8(rows + 24), 11);
  const __m256i s5 = Upper ? _mm256_srai_epi32(Load8(rows + 40), 11) : zero;
  const __m256i s6 = Upper ? _mm256_srai_epi32(Load8(rows + 48), 11) : zero;
  const __m256i s7 = Upper ? _mm256_srai_epi32(Load8(rows + 56), 11) : zero;
  const __m256i a = _mm256_add_epi32(t0, t4);
  const __m256i b = _mm256_sub_epi32(t0, t4);
  const __m256i p = _mm256_add_epi32(Times8(s2, kC2), Times8(s6, kC6));
  const __m256i q = _mm256_sub_epi32(Times8(s2, kC6), Times8(s6, kC2));
  const __m256i e0 = _mm256_add_epi32(a, p);
  const __m256i e3 = _mm256_sub_epi32(a, p);
  const __m256i e1 = _mm256_add_epi32(b, q);
  const __m256i e2 = _mm256_sub_epi32(b, q);
  const __m256i o0 = _mm256_add_epi32(_mm256_add_epi32(Times8(s1, kC1), Times8(s3, kC3)),
                                      _mm256_add_epi32(Times8(s5, kC5), Times8(s7, kC7)));
  const __m256i o1 = _mm256_sub_epi32(_mm256_sub_epi32(Times8(s1, kC3), Times8(s3, kC7)),
                                      _mm256_add_epi32(Times8(s5, kC1), Times8(s7, kC5)));
  const __m256i o2 = _mm256_add_epi32(_mm256_sub_epi32(Times8(s1, kC5), Times8(s3, kC1)),
                                      _mm256_add_epi32(Times8(s5, kC7), Times8(s7, kC3)));
  const __m256i o3 = _mm256_add_epi32(_mm256_sub_epi32(Times8(s1, kC7), Times8(s3, kC5)),
                                      _mm256_sub_epi32(Times8(s5, kC3), Times8(s7, kC1)));
  Store8(samples + 0, _mm256_add_epi32(e0, o0));
  Store8(samples + 56, _mm256_sub_epi32(e0, o0));
  Store8(samples + 8, _mm256_add_epi32(e1, o1));
  Store8(samples + 48, _mm256_sub_epi32(e1, o1));
  Store8(samples + 16, _mm256_add_epi32(e2, o2));
  Store8(samples + 40, _mm256_sub_epi32(e2, o2));
  Store8(samples + 24, _mm256_add_epi32(e3, o3));
  Store8(samples + 32, _mm256_sub_epi32(e3, o3));
}

}  // namespace

LUMIO_TARGET_AVX2 void InverseColumnsAvx2(const int32_t* rows, unsigned rowMask, int32_t* samples) {
  if ((rowMask & 0xF0) == 0) {
    ColumnsAvx2<false>(rows, samples);
  } else {
    ColumnsAvx2<true>(rows, samples);
  }
}

}  // namespace lumio

#endif
