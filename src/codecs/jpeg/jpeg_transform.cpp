/*
 * Turns the coefficients of an 8x8 block into samples in two one-dimensional passes, first along x
 * within each row, then down the columns of the row block. The literal forms multiply out the
 * basis table: AddCoefficientToRows builds the row block one coefficient at a time,
 * InverseRowsDense in one go, and InverseColumns does the second pass. The factored forms reach
 * the same values with fewer products, and the mask returned by their first pass tells the second
 * which rows it can skip. Both second passes drop the low 11 bits of a row value before
 * multiplying; moving that shift in one of them would break their agreement.
 */
#include "codecs/jpeg/jpeg_transform.h"

#include <initializer_list>

#include "codecs/jpeg/jpeg_simd.h"

namespace lumio {

const uint8_t kZigZagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

// Sums and products run on unsigned values because signed overflow is undefined in C++, while
// unsigned arithmetic wraps as the passes require.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

// Accumulates into rows, so the block must be zeroed before its first coefficient. Index k = 2 has
// natural position 8, which is row 1, frequency 0: it adds dequantised * kC4 to all eight entries
// of row 1.
void AddCoefficientToRows(int32_t* rows, int k, uint32_t dequantised) {
  const int natural = kZigZagToNatural[k];
  int32_t* row = rows + 8 * (natural >> 3);
  const int32_t* basis = kBasis[natural & 7];
  for (int x = 0; x < 8; ++x) row[x] = S(U(row[x]) + dequantised * U(basis[x]));
}

void InverseRowsDense(const uint16_t* quantisation, const int16_t* coefficients, int32_t* rows) {
  uint32_t d[64];
  for (int k = 0; k < 64; ++k) {
    d[kZigZagToNatural[k]] = U(coefficients[k]) * quantisation[k];
  }
  for (int v = 0; v < 8; ++v) {
    for (int x = 0; x < 8; ++x) {
      uint32_t sum = 0;
      for (int u = 0; u < 8; ++u) sum += d[8 * v + u] * U(kBasis[u][x]);
      rows[8 * v + x] = S(sum);
    }
  }
}

void InverseColumns(const int32_t* rows, int32_t* samples) {
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      // Frequency 0 has the basis value 16384 throughout, and 16384 / 2^11 = 8, so multiplying by
      // 8 matches the scale of the other terms without losing the low 11 bits. Frequency 4 is the
      // same apart from its sign.
      uint32_t sum = U(rows[x]) * 8;
      sum += U(rows[32 + x]) * 8 * U(kBasis[4][y] > 0 ? 1 : -1);
      // The shift acts on the signed value, before U, so negative entries keep their sign and
      // round down: -1 stays -1.
      for (int v : {1, 2, 3, 5, 6, 7}) sum += U(rows[8 * v + x] >> 11) * U(kBasis[v][y]);
      samples[8 * x + y] = S(sum);
    }
  }
}

#if LUMIO_X86_SIMD

namespace {

// For coefficients of 16 bits: pairs of basis rows side by side, [pair][half][lane], so that
// one multiply-add of a coefficient pair gives four outputs of a row.
struct BasisPairs {
  // The alignment is required by the aligned load in InverseRowNarrow.
  alignas(16) int16_t lanes[4][2][8];
};

// Even frequencies first, then odd. The order is free as long as the table and the coefficient
// pairs are both built from it.
constexpr int kPairs[4][2] = {{0, 2}, {4, 6}, {1, 3}, {5, 7}};

constexpr BasisPairs MakeBasisPairs() {
  BasisPairs t{};
  for (int p = 0; p < 4; ++p) {
    for (int h = 0; h < 2; ++h) {
      for (int i = 0; i < 4; ++i) {
        t.lanes[p][h][2 * i] = static_cast<int16_t>(kBasis[kPairs[p][0]][4 * h + i]);
        t.lanes[p][h][2 * i + 1] = static_cast<int16_t>(kBasis[kPairs[p][1]][4 * h + i]);
      }
    }
  }
  return t;
}

constexpr BasisPairs kBasisPairs = MakeBasisPairs();

// One row of 16-bit coefficients: the products are exact and their sums wrap as the 32-bit
// sums do.
void InverseRowNarrow(uint32_t* d, int32_t* out) {
  __m128i halves[2];
  __m128i pairs[4];
  for (int p = 0; p < 4; ++p) {
    // The mask keeps the sign bits of a negative first coefficient out of the second one's half:
    // -2 and 3 pack to 0x0003FFFE. The first lands in the low half, matching the even lanes of the
    // table.
    pairs[p] =
        _mm_set1_epi32(static_cast<int32_t>((d[kPairs[p][0]] & 0xFFFF) | (d[kPairs[p][1]] << 16)));
  }
  for (int h = 0; h < 2; ++h) {
    auto basis = [&](int p) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(kBasisPairs.lanes[p][h]));
    };
    halves[h] = _mm_add_epi32(
        _mm_add_epi32(_mm_madd_epi16(pairs[0], basis(0)), _mm_madd_epi16(pairs[1], basis(1))),
        _mm_add_epi32(_mm_madd_epi16(pairs[2], basis(2)), _mm_madd_epi16(pairs[3], basis(3))));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), halves[0]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), halves[1]);
  for (int u = 0; u < 8; ++u) d[u] = 0;
}

}  // namespace

#endif

// Each row takes the cheapest route its byte of present allows: zeros, a constant, or the full
// transform. With present = 0x0101 rows 0 and 1 are constant, the others are zeroed, and the
// result is 3.
uint8_t InverseRowsFactored(uint32_t* c, uint64_t present, bool narrow, int32_t* rows) {
  unsigned rowMask = 0;
  for (int v = 0; v < 8; ++v) {
    uint32_t* d = c + 8 * v;
    int32_t* out = rows + 8 * v;
    const unsigned columns = static_cast<unsigned>(present >> (8 * v)) & 0xFF;
    if (columns == 0) {
      // Still written, since the column pass reads row 0 without testing its mask bit.
      for (int x = 0; x < 8; ++x) out[x] = 0;
      continue;
    }
    rowMask |= 1u << v;
    // Only frequency 0 is there, and its basis is flat: a coefficient of 10 gives 163840 at all
    // eight positions. The other seven coefficients are already zero, so clearing d[0] is enough.
    if (columns == 1) {
      const int32_t value = S(d[0] * U(kC4));
      for (int x = 0; x < 8; ++x) out[x] = value;
      d[0] = 0;
      continue;
    }
#if LUMIO_X86_SIMD
    // The vector route reads just the low 16 bits of each coefficient, so wider ones must take the
    // 32-bit sums below.
    if (narrow) {
      InverseRowNarrow(d, out);
      continue;
    }
#else
    static_cast<void>(narrow);
#endif
    // Even frequencies are equal at x and 7 - x, odd ones opposite, so four even sums e and four
    // odd sums o give all eight outputs as e + o and e - o. This takes 22 products instead of 64.
    const uint32_t a = (d[0] + d[4]) * U(kC4);
    const uint32_t b = (d[0] - d[4]) * U(kC4);
    const uint32_t p = d[2] * U(kC2) + d[6] * U(kC6);
    const uint32_t q = d[2] * U(kC6) - d[6] * U(kC2);
    const uint32_t e0 = a + p, e1 = b + q, e2 = b - q, e3 = a - p;
    const uint32_t o0 = d[1] * U(kC1) + d[3] * U(kC3) + d[5] * U(kC5) + d[7] * U(kC7);
    const uint32_t o1 = d[1] * U(kC3) - d[3] * U(kC7) - d[5] * U(kC1) - d[7] * U(kC5);
    const uint32_t o2 = d[1] * U(kC5) - d[3] * U(kC1) + d[5] * U(kC7) + d[7] * U(kC3);
    const uint32_t o3 = d[1] * U(kC7) - d[3] * U(kC5) + d[5] * U(kC3) - d[7] * U(kC1);
    out[0] = S(e0 + o0);
    out[7] = S(e0 - o0);
    out[1] = S(e1 + o1);
    out[6] = S(e1 - o1);
    out[2] = S(e2 + o2);
    out[5] = S(e2 - o2);
    out[3] = S(e3 + o3);
    out[4] = S(e3 - o3);
    for (int u = 0; u < 8; ++u) d[u] = 0;
  }
  return static_cast<uint8_t>(rowMask);
}

#if LUMIO_X86_SIMD

void InverseColumnsFactored(const int32_t* rows, unsigned rowMask, int32_t* samples) {
  const __m128i zero = _mm_setzero_si128();
  for (int x = 0; x < 8; x += 4) {
    auto row = [&](int v) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + 8 * v + x));
    };
    // An absent row becomes zero without being loaded.
    auto scaled = [&](int v) { return (rowMask & (1u << v)) ? _mm_srai_epi32(row(v), 11) : zero; };
    const __m128i t0 = _mm_slli_epi32(row(0), 3);
    const __m128i t4 = (rowMask & 0x10) ? _mm_slli_epi32(row(4), 3) : zero;
    __m128i a = _mm_add_epi32(t0, t4), b = _mm_sub_epi32(t0, t4);
    __m128i e0 = a, e3 = a, e1 = b, e2 = b;
    if (rowMask & 0x44) {
      const __m128i s2 = scaled(2), s6 = scaled(6);
      const __m128i p = _mm_add_epi32(Times(s2, kC2), Times(s6, kC6));
      const __m128i q = _mm_sub_epi32(Times(s2, kC6), Times(s6, kC2));
      e0 = _mm_add_epi32(a, p);
      e3 = _mm_sub_epi32(a, p);
      e1 = _mm_add_epi32(b, q);
      e2 = _mm_sub_epi32(b, q);
    }
    // Odd part: each present row adds its four products.
    __m128i o0 = zero, o1 = zero, o2 = zero, o3 = zero;
    // Each call below lists one row's factors and signs for outputs 0 to 3, the first half of its
    // row in kBasis; outputs 4 to 7 follow from the subtractions at the end.
    auto odd = [&](int v, uint16_t c0, bool n0, uint16_t c1, bool n1, uint16_t c2, bool n2,
                   uint16_t c3, bool n3) {
      if ((rowMask & (1u << v)) == 0) return;
      const __m128i s = scaled(v);
      auto add = [&](__m128i& o, uint16_t c, bool negative) {
        o = negative ? _mm_sub_epi32(o, Times(s, c)) : _mm_add_epi32(o, Times(s, c));
      };
      add(o0, c0, n0);
      add(o1, c1, n1);
      add(o2, c2, n2);
      add(o3, c3, n3);
    };
    odd(1, kC1, false, kC3, false, kC5, false, kC7, false);
    odd(3, kC3, false, kC7, true, kC1, true, kC5, true);
    odd(5, kC5, false, kC1, true, kC7, false, kC3, false);
    odd(7, kC7, false, kC5, true, kC3, false, kC1, true);
    auto store = [&](int y, __m128i v) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + 8 * y + x), v);
    };
    store(0, _mm_add_epi32(e0, o0));
    store(7, _mm_sub_epi32(e0, o0));
    store(1, _mm_add_epi32(e1, o1));
    store(6, _mm_sub_epi32(e1, o1));
    store(2, _mm_add_epi32(e2, o2));
    store(5, _mm_sub_epi32(e2, o2));
    store(3, _mm_add_epi32(e3, o3));
    store(4, _mm_sub_epi32(e3, o3));
  }
}

#else

// The mask is ignored here: rows outside it are zero, so their terms add nothing.
void InverseColumnsFactored(const int32_t* rows, unsigned, int32_t* samples) {
  for (int x = 0; x < 8; ++x) {
    const uint32_t t0 = U(rows[x]) * 8;
    const uint32_t t4 = U(rows[32 + x]) * 8;
    const uint32_t s1 = U(rows[8 + x] >> 11), s2 = U(rows[16 + x] >> 11);
    const uint32_t s3 = U(rows[24 + x] >> 11), s5 = U(rows[40 + x] >> 11);
    const uint32_t s6 = U(rows[48 + x] >> 11), s7 = U(rows[56 + x] >> 11);
    const uint32_t a = t0 + t4, b = t0 - t4;
    const uint32_t p = s2 * U(kC2) + s6 * U(kC6);
    const uint32_t q = s2 * U(kC6) - s6 * U(kC2);
    const uint32_t e0 = a + p, e1 = b + q, e2 = b - q, e3 = a - p;
    const uint32_t o0 = s1 * U(kC1) + s3 * U(kC3) + s5 * U(kC5) + s7 * U(kC7);
    const uint32_t o1 = s1 * U(kC3) - s3 * U(kC7) - s5 * U(kC1) - s7 * U(kC5);
    const uint32_t o2 = s1 * U(kC5) - s3 * U(kC1) + s5 * U(kC7) + s7 * U(kC3);
    const uint32_t o3 = s1 * U(kC7) - s3 * U(kC5) + s5 * U(kC3) - s7 * U(kC1);
    samples[x] = S(e0 + o0);
    samples[56 + x] = S(e0 - o0);
    samples[8 + x] = S(e1 + o1);
    samples[48 + x] = S(e1 - o1);
    samples[16 + x] = S(e2 + o2);
    samples[40 + x] = S(e2 - o2);
    samples[24 + x] = S(e3 + o3);
    samples[32 + x] = S(e3 - o3);
  }
}

#endif

// Either choice suits the same column pass. For a lone coefficient in row 7, InverseRowsAvx2 can
// report 0xFF where InverseRowsFactored reports 0x80; the extra rows hold zeros, so the samples do
// not change.
FactoredRows FactoredRowsFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  if (level >= CpuLevel::Avx2) return InverseRowsAvx2;
#else
  static_cast<void>(level);
#endif
  return InverseRowsFactored;
}

}  // namespace lumio
