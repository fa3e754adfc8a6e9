#include "pipeline/bilinear_rows.h"

#include "base/simd_target.h"

#include <algorithm>
#include <cstring>

namespace lumio {
namespace {

void BlendDividePlain(const uint32_t* lower, const uint32_t* upper, const BlendDivide& k,
                      uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint64_t sum = uint64_t{k.lowerWeight} * lower[i] + uint64_t{k.upperWeight} * upper[i];
    out[i] = static_cast<uint8_t>((sum * k.multiplier) >> k.shift);
  }
}

void HorizontalSumsFrom(const uint8_t* row, const ColumnMap& map, uint32_t* sums, int from) {
  for (int x = from; x < map.count; ++x) {
    const uint32_t right = map.weight[x], left = map.span - right;
    const uint8_t* a = row + map.left[x];
    const uint8_t* b = row + map.right[x];
    uint32_t* s = sums + 3 * static_cast<size_t>(x);
    s[0] = left * a[0] + right * b[0];
    s[1] = left * a[1] + right * b[1];
    s[2] = left * a[2] + right * b[2];
  }
}

void HorizontalSumsPlain(const uint8_t* row, const ColumnMap& map, uint32_t* sums) {
  HorizontalSumsFrom(row, map, sums, 0);
}

#if LUMIO_X86_SIMD

// a * c in four 32-bit lanes for c below 2^16 (exact while the product fits 32 bits): the low
// half of a times c plus the high half's product moved up 16 bits. SSE2 has no 32-bit multiply.
inline __m128i TimesSmall(__m128i a, __m128i c16) {
  return _mm_add_epi32(_mm_mullo_epi16(a, c16), _mm_slli_epi32(_mm_mulhi_epu16(a, c16), 16));
}

// v div d in four lanes: the 64-bit products of the even and of the odd lanes with m, shifted.
inline __m128i DivideSse2(__m128i v, __m128i m, __m128i shift) {
  const __m128i even = _mm_srl_epi64(_mm_mul_epu32(v, m), shift);
  const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 32), m), shift);
  return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

void BlendDivideSse2(const uint32_t* lower, const uint32_t* upper, const BlendDivide& k,
                     uint8_t* out, size_t n) {
  // The 16-bit multiplies need weights below 2^16 (targets below 65537 rows).
  if ((k.lowerWeight | k.upperWeight) >> 16) {
    BlendDividePlain(lower, upper, k, out, n);
    return;
  }
  const __m128i a = _mm_set1_epi32(static_cast<int32_t>(k.lowerWeight | k.lowerWeight << 16));
  const __m128i b = _mm_set1_epi32(static_cast<int32_t>(k.upperWeight | k.upperWeight << 16));
  const __m128i m = _mm_set1_epi64x(static_cast<int64_t>(k.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(k.shift);
  auto bytes4 = [&](size_t i) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    return DivideSse2(_mm_add_epi32(TimesSmall(lo, a), TimesSmall(up, b)), m, shift);
  };
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    // Quotients are at most 255, so the signed packs keep them whole.
    const __m128i q01 = _mm_packs_epi32(bytes4(i), bytes4(i + 4));
    const __m128i q23 = _mm_packs_epi32(bytes4(i + 8), bytes4(i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(q01, q23));
  }
  BlendDividePlain(lower + i, upper + i, k, out + i, n - i);
}

// v div d in eight lanes: the high halves of the 64-bit products of the even and of the odd
// lanes with m, shifted by s - 32 (the AVX2 and AVX-512 routes are chosen only for s >= 32).
LUMIO_TARGET_AVX2 inline __m256i DivideAvx2(__m256i v, __m256i m, __m128i highShift) {
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(v, m), 32);
  const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(v, 32), m);
  return _mm256_srl_epi32(_mm256_blend_epi32(even, odd, 0xAA), highShift);
}

LUMIO_TARGET_AVX2 inline __m256i Bytes8Avx2(const uint32_t* lower, const uint32_t* upper, __m256i a,
                                            __m256i b, __m256i m, __m128i highShift) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
  const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
  const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(lo, a), _mm256_mullo_epi32(up, b));
  return DivideAvx2(sum, m, highShift);
}

LUMIO_TARGET_AVX2 void BlendDivideAvx2(const uint32_t* lower, const uint32_t* upper,
                                       const BlendDivide& k, uint8_t* out, size_t n) {
  const __m256i a = _mm256_set1_epi32(static_cast<int32_t>(k.lowerWeight));
  const __m256i b = _mm256_set1_epi32(static_cast<int32_t>(k.upperWeight));
  const __m256i m = _mm256_set1_epi64x(static_cast<int64_t>(k.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(k.shift - 32);
  // Packs work within 128-bit halves; the permute puts the four 8-byte groups in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i q01 =
        _mm256_packs_epi32(Bytes8Avx2(lower + i, upper + i, a, b, m, shift),
                           Bytes8Avx2(lower + i + 8, upper + i + 8, a, b, m, shift));
    const __m256i q23 =
        _mm256_packs_epi32(Bytes8Avx2(lower + i + 16, upper + i + 16, a, b, m, shift),
                           Bytes8Avx2(lower + i + 24, upper + i + 24, a, b, m, shift));
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(q01, q23), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  BlendDivideSse2(lower + i, upper + i, k, out + i, n - i);
}

// Sixteen quotients, as DivideAvx2 makes them before its shift: each at bit s - 32 of its dword,
// the fraction's bits below it, zeros above it (quotients are below 256).
LUMIO_TARGET_AVX512 inline __m512i Quotients16Avx512(const uint32_t* lower, const uint32_t* upper,
                                                    __m512i a, __m512i b, __m512i m) {
  const __m512i sum = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_loadu_si512(lower), a),
                                       _mm512_mullo_epi32(_mm512_loadu_si512(upper), b));
  const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(sum, m), 32);
  const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(sum, 32), m);
  return _mm512_mask_blend_epi32(0xAAAA, even, odd);
}

LUMIO_TARGET_AVX512 inline __m512i Bytes16Avx512(const uint32_t* lower, const uint32_t* upper,
                                                __m512i a, __m512i b, __m512i m,
                                                __m128i highShift) {
  return _mm512_srl_epi32(Quotients16Avx512(lower, upper, a, b, m), highShift);
}

LUMIO_TARGET_AVX512 inline __m512i Bytes64Avx512(const uint32_t* lower, const uint32_t* upper,
                                                __m512i a, __m512i b, __m512i m,
                                                __m128i highShift) {
  // Packs work within 128-bit quarters; the permute puts the sixteen 4-byte groups in order.
  const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const __m512i q01 =
      _mm512_packs_epi32(Bytes16Avx512(lower, upper, a, b, m, highShift),
                         Bytes16Avx512(lower + 16, upper + 16, a, b, m, highShift));
  const __m512i q23 =
      _mm512_packs_epi32(Bytes16Avx512(lower + 32, upper + 32, a, b, m, highShift),
                         Bytes16Avx512(lower + 48, upper + 48, a, b, m, highShift));
  return _mm512_permutexvar_epi32(order, _mm512_packus_epi16(q01, q23));
}

// The row walk of the 64-byte routes: when streaming, an aligned head the AVX2 way (stores past
// the cache need 64-byte aligned addresses), those stores and a fence; then ordinary stores and
// the tail the AVX2 way. BYTES64 makes the 64 bytes from entry i. A macro, so that each route
// compiles the walk with its own target.
#define LUMIO_BLEND_DIVIDE_WALK(BYTES64)                                                           \
  size_t i = 0;                                                                                    \
  if (k.streaming) {                                                                               \
    i = std::min(n, (64 - reinterpret_cast<uintptr_t>(out) % 64) % 64);                            \
    BlendDivideAvx2(lower, upper, k, out, i);                                                      \
    for (; i + 64 <= n; i += 64)                                                                   \
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), BYTES64);                           \
    _mm_sfence(); /* the streamed bytes are in memory before the picture is handed on */           \
  }                                                                                                \
  for (; i + 64 <= n; i += 64) _mm512_storeu_si512(out + i, BYTES64);                              \
  BlendDivideAvx2(lower + i, upper + i, k, out + i, n - i)

LUMIO_TARGET_AVX512 void BlendDivideAvx512(const uint32_t* lower, const uint32_t* upper,
                                           const BlendDivide& k, uint8_t* out, size_t n) {
  const __m512i a = _mm512_set1_epi32(static_cast<int32_t>(k.lowerWeight));
  const __m512i b = _mm512_set1_epi32(static_cast<int32_t>(k.upperWeight));
  const __m512i m = _mm512_set1_epi64(static_cast<int64_t>(k.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(k.shift - 32);
  LUMIO_BLEND_DIVIDE_WALK(Bytes64Avx512(lower + i, upper + i, a, b, m, shift));
}

// With VBMI the shift and the three packs give way to bit-field picks. A quadword i of a register
// of quotients holds those of its lanes 2 i and 2 i + 1 at bits s - 32 and s, so one pick per
// register (the j-th of four) puts them into bytes 2 j and 2 j + 1 of quadword i of a single
// register, and one byte permute then puts the 64 bytes in order.
struct VbmiOrder {
  alignas(64) uint8_t bytes[64];
};
constexpr VbmiOrder MakeVbmiOrder() {
  VbmiOrder order{};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 8; ++i)
      for (int p = 0; p < 2; ++p)
        order.bytes[16 * j + 2 * i + p] = static_cast<uint8_t>(8 * i + 2 * j + p);
  return order;
}
constexpr VbmiOrder kVbmiOrder = MakeVbmiOrder();

LUMIO_TARGET_AVX512VBMI inline __m512i Bytes64Vbmi(const uint32_t* lower, const uint32_t* upper,
                                                  __m512i a, __m512i b, __m512i m,
                                                  __m512i picks, __m512i order) {
  constexpr uint64_t kPair = 0x0303030303030303;  // bytes 0 and 1 of every quadword
  __m512i bytes =
      _mm512_maskz_multishift_epi64_epi8(kPair, picks, Quotients16Avx512(lower, upper, a, b, m));
  bytes = _mm512_mask_multishift_epi64_epi8(
      bytes, kPair << 2, picks, Quotients16Avx512(lower + 16, upper + 16, a, b, m));
  bytes = _mm512_mask_multishift_epi64_epi8(
      bytes, kPair << 4, picks, Quotients16Avx512(lower + 32, upper + 32, a, b, m));
  bytes = _mm512_mask_multishift_epi64_epi8(
      bytes, kPair << 6, picks, Quotients16Avx512(lower + 48, upper + 48, a, b, m));
  return _mm512_permutexvar_epi8(order, bytes);
}

LUMIO_TARGET_AVX512VBMI void BlendDivideVbmi(const uint32_t* lower, const uint32_t* upper,
                                             const BlendDivide& k, uint8_t* out, size_t n) {
  const __m512i a = _mm512_set1_epi32(static_cast<int32_t>(k.lowerWeight));
  const __m512i b = _mm512_set1_epi32(static_cast<int32_t>(k.upperWeight));
  const __m512i m = _mm512_set1_epi64(static_cast<int64_t>(k.multiplier));
  // Even bytes pick the quotient at bit s - 32, odd bytes the one at bit s.
  const uint64_t low = static_cast<uint64_t>(k.shift - 32), high = static_cast<uint64_t>(k.shift);
  const __m512i picks =
      _mm512_set1_epi64(static_cast<int64_t>((low | high << 8) * 0x0001000100010001));
  const __m512i order = _mm512_load_si512(kVbmiOrder.bytes);
  LUMIO_BLEND_DIVIDE_WALK(Bytes64Vbmi(lower + i, upper + i, a, b, m, picks, order));
}

#undef LUMIO_BLEND_DIVIDE_WALK

// Eight columns make 24 sums, six 4-sum chunks; chunk j holds sums 4 j .. 4 j + 3, which belong
// to columns c = 4 j div 3 and c + 1, and reads the 8-byte windows at their left offsets side by
// side. Its mask turns each sum's left and right bytes (at channel and channel + 3 of its
// column's window) into 16-bit words; the pattern repeats every three chunks (four columns), so
// the masks of chunks j, j + 1, ... are the ones from entry j mod 3 of this table on.
struct ChunkMasks {
  alignas(16) uint8_t bytes[6][16];
};
constexpr ChunkMasks MakeChunkMasks() {
  ChunkMasks masks{};
  for (int entry = 0; entry < 6; ++entry) {
    const int pattern = entry % 3;
    for (int lane = 0; lane < 4; ++lane) {
      const int sum = 4 * pattern + lane;
      const int window = sum / 3 - (4 * pattern) / 3;  // 0: the chunk's first column, 1: next
      const int channel = sum % 3;
      uint8_t* m = masks.bytes[entry] + 4 * lane;
      m[0] = static_cast<uint8_t>(8 * window + channel);
      m[1] = 0x80;
      m[2] = static_cast<uint8_t>(8 * window + channel + 3);
      m[3] = 0x80;
    }
  }
  return masks;
}
constexpr ChunkMasks kChunkMasks = MakeChunkMasks();

inline const uint8_t* MasksFrom(int chunk) { return kChunkMasks.bytes[chunk % 3]; }

// A block of columns from column x: their left offsets, their sums' weight pairs, near masks
// and sums.
struct Block {
  const uint32_t* left;
  const uint32_t* sumWeights;
  const uint32_t* nearMasks;
  uint32_t* sums;
};
inline Block BlockAt(const ColumnMap& map, uint32_t* sums, int x) {
  const size_t sum = 3 * static_cast<size_t>(x);
  return {map.left + x, map.sumWeights + sum, map.nearMasks + sum, sums + sum};
}

inline uint64_t WindowAt(const uint8_t* row, uint32_t at) {
  uint64_t bytes;
  std::memcpy(&bytes, row + at, 8);
  return bytes;
}

// The windows of columns first and first + 1 side by side.
inline __m128i Windows(const uint8_t* row, const uint32_t* left, int first) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + left[first]));
  return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low),
                                       reinterpret_cast<const double*>(row + left[first + 1])));
}

LUMIO_TARGET_SSSE3 void HorizontalSumsSsse3(const uint8_t* row, const ColumnMap& map,
                                            uint32_t* sums) {
  int x = 0;
  for (; x < map.blockColumns; x += 8) {
    const Block block = BlockAt(map, sums, x);
    for (int j = 0; j < 6; ++j) {
      const __m128i words =
          _mm_shuffle_epi8(Windows(row, block.left, 4 * j / 3),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(MasksFrom(j))));
      const __m128i weights =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.sumWeights + 4 * j));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(block.sums + 4 * j),
                       _mm_madd_epi16(words, weights));
    }
  }
  HorizontalSumsFrom(row, map, sums, x);
}

LUMIO_TARGET_AVX2 inline __m256i Window(const uint8_t* row, uint32_t at) {
  return _mm256_set1_epi64x(static_cast<int64_t>(WindowAt(row, at)));
}

// Chunks j and j + 1 in one register, its four windows put together by broadcasts and blends
// (which keep the shuffle units free for the byte shuffle).
LUMIO_TARGET_AVX2 inline void ChunkPairAvx2(const uint8_t* row, const Block& block, int j) {
  const uint32_t* left = block.left;
  const int first = 4 * j / 3, second = 4 * (j + 1) / 3;
  __m256i windows = Window(row, left[first]);
  windows = _mm256_blend_epi32(windows, Window(row, left[first + 1]), 0x0C);
  windows = _mm256_blend_epi32(windows, Window(row, left[second]), 0x30);
  windows = _mm256_blend_epi32(windows, Window(row, left[second + 1]), 0xC0);
  const __m256i masks = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(MasksFrom(j)));
  const __m256i weights =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.sumWeights + 4 * j));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(block.sums + 4 * j),
                      _mm256_madd_epi16(_mm256_shuffle_epi8(windows, masks), weights));
}

// Near columns: each chunk's two columns lie in the 16 bytes from its first column's left
// pixel, so one 16-byte load serves a chunk, shuffled by the map's near masks.
LUMIO_TARGET_AVX2 inline __m256i Load8(const uint32_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Chunks j and j + 1 of near columns.
LUMIO_TARGET_AVX2 inline void NearPairAvx2(const uint8_t* row, const Block& block, int j) {
  const uint8_t* first = row + block.left[4 * j / 3];
  const uint8_t* second = row + block.left[4 * (j + 1) / 3];
  const __m256i windows = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1);
  _mm256_storeu_si256(
      reinterpret_cast<__m256i*>(block.sums + 4 * j),
      _mm256_madd_epi16(_mm256_shuffle_epi8(windows, Load8(block.nearMasks + 4 * j)),
                        Load8(block.sumWeights + 4 * j)));
}

// The blocks from column x on, then the plain loop for the columns after them.
LUMIO_TARGET_AVX2 void HorizontalSumsAvx2From(const uint8_t* row, const ColumnMap& map,
                                              uint32_t* sums, int x) {
  for (; x < map.nearColumns; x += 8) {
    const Block block = BlockAt(map, sums, x);
    NearPairAvx2(row, block, 0);
    NearPairAvx2(row, block, 2);
    NearPairAvx2(row, block, 4);
  }
  for (; x < map.blockColumns; x += 8) {
    const Block block = BlockAt(map, sums, x);
    ChunkPairAvx2(row, block, 0);
    ChunkPairAvx2(row, block, 2);
    ChunkPairAvx2(row, block, 4);
  }
  HorizontalSumsFrom(row, map, sums, x);
}

LUMIO_TARGET_AVX2 void HorizontalSumsAvx2(const uint8_t* row, const ColumnMap& map,
                                          uint32_t* sums) {
  HorizontalSumsAvx2From(row, map, sums, 0);
}

// Chunks j .. j + 3 in one register, its eight windows put in by masked broadcasts.
LUMIO_TARGET_AVX512 inline void ChunkQuadAvx512(const uint8_t* row, const Block& block, int j) {
  const uint32_t* left = block.left;
  __m512i windows = _mm512_set1_epi64(static_cast<int64_t>(WindowAt(row, left[4 * j / 3])));
  for (int chunk = 0; chunk < 4; ++chunk) {
    const int first = 4 * (j + chunk) / 3;
    if (chunk > 0) {
      windows = _mm512_mask_set1_epi64(windows, static_cast<__mmask8>(1 << (2 * chunk)),
                                       static_cast<int64_t>(WindowAt(row, left[first])));
    }
    windows = _mm512_mask_set1_epi64(windows, static_cast<__mmask8>(2 << (2 * chunk)),
                                     static_cast<int64_t>(WindowAt(row, left[first + 1])));
  }
  const __m512i masks = _mm512_loadu_si512(MasksFrom(j));
  const __m512i weights = _mm512_loadu_si512(block.sumWeights + 4 * j);
  _mm512_storeu_si512(block.sums + 4 * j,
                      _mm512_madd_epi16(_mm512_shuffle_epi8(windows, masks), weights));
}

// Sixteen columns (twelve chunks) at a time; a last block of eight goes the AVX2 way.
LUMIO_TARGET_AVX512 inline void NearQuadAvx512(const uint8_t* row, const Block& block, int quad) {
  const int j = 4 * quad;
  __m512i windows = _mm512_castsi128_si512(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + block.left[4 * j / 3])));
  for (int chunk = 1; chunk < 4; ++chunk) {
    windows = _mm512_mask_broadcast_i32x4(
        windows, static_cast<__mmask16>(0xF << (4 * chunk)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + block.left[4 * (j + chunk) / 3])));
  }
  const __m512i masks = _mm512_loadu_si512(block.nearMasks + 4 * j);
  const __m512i weights = _mm512_loadu_si512(block.sumWeights + 4 * j);
  _mm512_storeu_si512(block.sums + 4 * j,
                      _mm512_madd_epi16(_mm512_shuffle_epi8(windows, masks), weights));
}

// Sixteen compact columns: their pixels' 64 bytes widened to words in two registers, from
// which one two-register word permute per 16 sums gathers each sum's pair. The sums' pixel
// positions and weights are their columns' (spread by a dword permute), the positions moved on
// by the sum's channel. Bytes past the row's end are not read (the masked load) and no position
// names them.
struct CompactSpread {
  alignas(64) uint32_t column[48];   // each sum's column in the block
  alignas(64) uint32_t channel[48];  // its channel, in both halves
};
constexpr CompactSpread MakeCompactSpread() {
  CompactSpread spread{};
  for (int sum = 0; sum < 48; ++sum) {
    spread.column[sum] = static_cast<uint32_t>(sum / 3);
    spread.channel[sum] = static_cast<uint32_t>(sum % 3) * 0x10001u;
  }
  return spread;
}
constexpr CompactSpread kCompactSpread = MakeCompactSpread();

LUMIO_TARGET_AVX512 inline void CompactBlockAvx512(const uint8_t* row, uint32_t rowBytes,
                                                   uint32_t base, const uint32_t* pixelPairs,
                                                   const uint32_t* weightPairs, uint32_t* sums) {
  const uint8_t* from = row + base;
  const uint32_t available = rowBytes - base;
  __m256i lowBytes, highBytes;
  if (available >= 64) {
    lowBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    highBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
  } else {
    const __m512i bytes = _mm512_maskz_loadu_epi8((__mmask64{1} << available) - 1, from);
    lowBytes = _mm512_castsi512_si256(bytes);
    highBytes = _mm512_extracti64x4_epi64(bytes, 1);
  }
  const __m512i low = _mm512_cvtepu8_epi16(lowBytes);
  const __m512i high = _mm512_cvtepu8_epi16(highBytes);
  const __m512i pixels = _mm512_loadu_si512(pixelPairs);
  const __m512i weights = _mm512_loadu_si512(weightPairs);
  for (int quad = 0; quad < 3; ++quad) {
    const __m512i column = _mm512_load_si512(kCompactSpread.column + 16 * quad);
    const __m512i positions =
        _mm512_add_epi16(_mm512_permutexvar_epi32(column, pixels),
                         _mm512_load_si512(kCompactSpread.channel + 16 * quad));
    const __m512i words = _mm512_permutex2var_epi16(low, positions, high);
    _mm512_storeu_si512(sums + 16 * quad,
                        _mm512_madd_epi16(words, _mm512_permutexvar_epi32(column, weights)));
  }
}

LUMIO_TARGET_AVX512 void HorizontalSumsAvx512(const uint8_t* row, const ColumnMap& map,
                                              uint32_t* sums) {
  const uint32_t* left = map.left;
  const uint32_t* pixelPairs = map.pixelPairs;
  const uint32_t* weightPairs = map.weightPairs;
  const int compactColumns = map.compactColumns;
  const uint32_t rowBytes = map.rowBytes;
  int x = 0;
  for (; x < compactColumns; x += 16) {
    CompactBlockAvx512(row, rowBytes, left[x], pixelPairs + x, weightPairs + x,
                       sums + 3 * static_cast<size_t>(x));
  }
  for (; x < map.nearColumns; x += 16) {
    const Block block = BlockAt(map, sums, x);
    NearQuadAvx512(row, block, 0);
    NearQuadAvx512(row, block, 1);
    NearQuadAvx512(row, block, 2);
  }
  for (; x + 16 <= map.blockColumns; x += 16) {
    const Block block = BlockAt(map, sums, x);
    ChunkQuadAvx512(row, block, 0);
    ChunkQuadAvx512(row, block, 4);
    ChunkQuadAvx512(row, block, 8);
  }
  HorizontalSumsAvx2From(row, map, sums, x);
}

#endif

}  // namespace

Reciprocal ReciprocalOf(uint64_t divisor) {
  int log2Ceiling = 0;
  while ((1ull << log2Ceiling) < divisor) ++log2Ceiling;
  const int shift = 31 + log2Ceiling;
  return {((1ull << shift) + divisor - 1) / divisor, shift};
}

BlendDivideRow BlendDivideRowFor(CpuLevel level, int shift) {
#if LUMIO_X86_SIMD
  // Every divisor but 1 has a shift of 32 or more.
  if (shift < 32) return BlendDivideSse2;
  if (level >= CpuLevel::Avx512Vbmi) return BlendDivideVbmi;
  if (level >= CpuLevel::Avx512) return BlendDivideAvx512;
  return level >= CpuLevel::Avx2 ? BlendDivideAvx2 : BlendDivideSse2;
#else
  (void)level;
  (void)shift;
  return BlendDividePlain;
#endif
}

}  // namespace lumio

namespace lumio {

HorizontalSumsRow HorizontalSumsRowFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  if (level >= CpuLevel::Avx512) return HorizontalSumsAvx512;
  if (level >= CpuLevel::Avx2) return HorizontalSumsAvx2;
  if (level >= CpuLevel::Ssse3) return HorizontalSumsSsse3;
#else
  (void)level;
#endif
  return HorizontalSumsPlain;
}

}  // namespace lumio
