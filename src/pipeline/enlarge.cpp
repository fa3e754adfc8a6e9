// Enlargement by a fixed ratio p/q. Output position j of an axis of N positions takes, for
// j < N - 1, ((p - r) * V[i] + r * V[i + 1]) div p with i = (j * q) div p and r = (j * q) mod p,
// and the last source value at j = N - 1. The horizontal pass runs on the source rows, the
// vertical pass on the rows the horizontal pass produced.
//
// Each ratio is its own instantiation, so the divisions are by constants.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include "base/cpu_features.h"
#include "pipeline/scaled_picture.h"
#include "pipeline/scaler_simd.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

// out = ((P - r) * a + r * b) div P over n bytes; 16-bit lanes hold every sum (at most 11 * 255).
template <int P>
void BlendRowsPlain(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out, size_t n) {
  const uint16_t weightA = static_cast<uint16_t>(P - r);
  const uint16_t weightB = static_cast<uint16_t>(r);
  for (size_t k = 0; k < n; ++k) {
    const uint16_t sum = static_cast<uint16_t>(weightA * a[k] + weightB * b[k]);
    out[k] = static_cast<uint8_t>(sum / P);
  }
}

// Source bytes past a row's 3 * w that the shuffle kernels may load (and never use). A lane's
// load starts at the left source byte of one of its output bytes, and the last lane written
// (of four at the most) starts before output byte 3 * (ow - 1) + 48, in pixel ow + 14 at the
// most; its left source pixel is at most w + 11, since (ow - 1) q / p <= w - 1 and q / p <= 4/5.
// So loads end before 3 * w + 52.
constexpr size_t kLoadSlack = 64;

// Output pictures from this size on have their vertical blends written past the cache.
constexpr size_t kStreamingBytes = size_t{8} << 20;

// Makes the output bytes of a row before its last pixel from the source row, which must be
// readable for kLoadSlack bytes after its pixels.
using RowKernel = void (*)(const uint8_t* source, uint8_t* out, int ow);

#if LUMIO_SCALER_SIMD

// v div P for every v up to 255 * P (the largest sum of a blend) as the high half of
// v * ceil(2^16 / P): the rounding error v * (ceil(2^16 / P) * P - 2^16) stays below 2^16 for
// every one of the twelve divisors, which the check below confirms.
template <int P>
constexpr uint16_t ReciprocalFor() {
  constexpr uint32_t m = ((1u << 16) + P - 1) / P;
  static_assert([] {
    for (uint32_t v = 0; v <= 255u * P; ++v)
      if ((v * m) >> 16 != v / P) return false;
    return true;
  }());
  return static_cast<uint16_t>(m);
}

// Thirty-two bytes: a and b interleaved byte by byte, multiplied by the weight pair and summed
// in 16-bit lanes in one step, divided by the reciprocal, packed back. Unpacking and packing
// both work within 128-bit halves, so the bytes keep their order. kStream: out is 32-byte
// aligned and written past the cache.
LUMIO_SCALER_AVX2 LUMIO_SCALER_INLINE __m256i BlendAvx2(__m256i va, __m256i vb, __m256i weights,
                                                        __m256i multiplier) {
  const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
  const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
  return _mm256_packus_epi16(_mm256_mulhi_epu16(low, multiplier),
                             _mm256_mulhi_epu16(high, multiplier));
}

template <bool kStream = false>
LUMIO_SCALER_AVX2 LUMIO_SCALER_INLINE void Blend32Avx2(const uint8_t* a, const uint8_t* b,
                                                       uint8_t* out, __m256i weights,
                                                       __m256i multiplier) {
  const __m256i q = BlendAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), weights,
                              multiplier);
  if (kStream) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out), q);
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), q);
  }
}

// The output never overlaps a or b, so the first and last 32 bytes may overlap their
// neighbours: stores in between start on 32-byte boundaries, four per step (past the cache with
// kStream; the overlapping ones write the same bytes again).
template <int P, bool kStream>
LUMIO_SCALER_AVX2 void BlendRowsAvx2(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out,
                                     size_t n) {
  if (n < 32) return BlendRowsPlain<P>(a, b, r, out, n);
  const __m256i weights = _mm256_set1_epi16(static_cast<int16_t>((r << 8) | (P - r)));
  const __m256i multiplier = _mm256_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
  Blend32Avx2(a, b, out, weights, multiplier);
  size_t k = 32 - reinterpret_cast<uintptr_t>(out) % 32;
  for (; k + 128 <= n; k += 128) {
    for (size_t u = 0; u < 128; u += 32)
      Blend32Avx2<kStream>(a + k + u, b + k + u, out + k + u, weights, multiplier);
  }
  for (; k + 32 <= n; k += 32) Blend32Avx2<kStream>(a + k, b + k, out + k, weights, multiplier);
  if (k < n) Blend32Avx2(a + n - 32, b + n - 32, out + n - 32, weights, multiplier);
}

// The same 64 bytes at a time.
LUMIO_SCALER_AVX512 LUMIO_SCALER_INLINE __m512i BlendAvx512(__m512i va, __m512i vb,
                                                            __m512i weights,
                                                            __m512i multiplier) {
  const __m512i low = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(va, vb), weights);
  const __m512i high = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(va, vb), weights);
  return _mm512_packus_epi16(_mm512_mulhi_epu16(low, multiplier),
                             _mm512_mulhi_epu16(high, multiplier));
}

template <bool kStream = false>
LUMIO_SCALER_AVX512 LUMIO_SCALER_INLINE void Blend64Avx512(const uint8_t* a, const uint8_t* b,
                                                           uint8_t* out, __m512i weights,
                                                           __m512i multiplier) {
  const __m512i q = BlendAvx512(_mm512_loadu_si512(a), _mm512_loadu_si512(b), weights,
                                multiplier);
  if (kStream) {
    _mm512_stream_si512(reinterpret_cast<__m512i*>(out), q);
  } else {
    _mm512_storeu_si512(out, q);
  }
}

template <int P, bool kStream>
LUMIO_SCALER_AVX512 void BlendRowsAvx512(const uint8_t* a, const uint8_t* b, unsigned r,
                                         uint8_t* out, size_t n) {
  if (n < 64) return BlendRowsAvx2<P, false>(a, b, r, out, n);
  const __m512i weights = _mm512_set1_epi16(static_cast<int16_t>((r << 8) | (P - r)));
  const __m512i multiplier = _mm512_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
  Blend64Avx512(a, b, out, weights, multiplier);
  size_t k = 64 - reinterpret_cast<uintptr_t>(out) % 64;
  for (; k + 64 <= n; k += 64) Blend64Avx512<kStream>(a + k, b + k, out + k, weights, multiplier);
  if (k < n) Blend64Avx512(a + n - 64, b + n - 64, out + n - 64, weights, multiplier);
}

// The horizontal pass in units of L lanes of 16 output bytes (one lane with SSSE3, two with
// AVX2, four with AVX-512). The 16 output bytes of a lane read at most 16 consecutive source
// bytes (every ratio's patterns are checked for it below), so one load holds them; one shuffle
// per eight output bytes pairs each byte's left and right source byte, one multiply-add applies
// the weight pairs and one multiply by the reciprocal divides. The patterns of the lanes (where
// the load starts, the shuffles, the weights) repeat once the output has advanced by whole
// groups (3P bytes) and whole units: every kUnits units, over which the source advances
// kSourceStep bytes.
template <int P, int Q, int L>
struct UnitPatterns {
  static constexpr int kUnitBytes = 16 * L;
  static constexpr int kUnits = 3 * P / std::gcd(kUnitBytes, 3 * P);
  static constexpr int kSourceStep = kUnitBytes / std::gcd(kUnitBytes, 3 * P) * 3 * Q;
  struct Unit {
    int32_t load[L];                        // each lane's first source byte, from the period's
    alignas(64) int8_t pairs[2][16 * L];    // [output bytes 0-7 or 8-15][lane * 16 + pair byte]
    alignas(64) int8_t weights[2][16 * L];  // the weight of each byte of those pairs
  };
  Unit units[kUnits];
  int sourceSpan = 0;  // the most source bytes one lane reads
};

template <int P, int Q, int L>
constexpr UnitPatterns<P, Q, L> MakeUnitPatterns() {
  UnitPatterns<P, Q, L> patterns{};
  for (int lane = 0; lane < L * patterns.kUnits; ++lane) {
    auto& unit = patterns.units[lane / L];
    int left[16], right[16], weight[16];
    int load = 1 << 30;
    for (int t = 0; t < 16; ++t) {
      const int byte = 16 * lane + t, k = byte / 3, channel = byte % 3;
      const int c = k * Q / P, r = k * Q % P;
      left[t] = 3 * c + channel;
      right[t] = r ? left[t] + 3 : left[t];
      weight[t] = r;
      load = std::min(load, left[t]);
    }
    unit.load[lane % L] = load;
    for (int t = 0; t < 16; ++t) {
      const int at = 16 * (lane % L) + 2 * (t % 8);
      unit.pairs[t / 8][at] = static_cast<int8_t>(left[t] - load);
      unit.pairs[t / 8][at + 1] = static_cast<int8_t>(right[t] - load);
      unit.weights[t / 8][at] = static_cast<int8_t>(P - weight[t]);
      unit.weights[t / 8][at + 1] = static_cast<int8_t>(weight[t]);
      patterns.sourceSpan = std::max(patterns.sourceSpan, right[t] - load + 1);
    }
  }
  return patterns;
}

// A vertical group of the output: rows g * P .. g * P + P of the picture from source rows
// g * Q .. g * Q + Q. Output row g * P already holds source row g * Q's horizontal result; the
// group makes the horizontal results of the next Q source rows and, while they are in
// registers, the P - 1 blends between, then stores source row g * Q + Q's result as row
// g * P + P, where the next group reads it.
template <int P, int Q>
struct GroupRows {
  const uint8_t* source[Q + 1];  // [0] unused: its result is read from out[0]
  uint8_t* out[P + 1];
};

// The group steps of a kernel, declared inside it with its target (Clang wants every function
// that passes the kernel's vectors to carry it). GroupUnit makes unit k of a period whose source
// bytes start at `from` in each source row and whose output starts at `to` in each output row;
// GroupPeriod makes every unit of a period, all inlined, so that each unit's patterns are
// constants. The row pointers are copied first: stores of bytes may alias anything but a local.
#define LUMIO_GROUP_STEPS(Self, TARGET)                                                        \
  static TARGET inline void GroupUnit(int k, const GroupRows<P, Q>& rows, size_t from,         \
                                      size_t to) {                                             \
    const size_t at = to + size_t(Self::kUnitBytes) * size_t(k);                              \
    Vector row[Q + 1];                                                                         \
    row[0] = Load(rows.out[0] + at);                                                           \
    for (int i = 1; i <= Q; ++i) row[i] = Make(k, rows.source[i] + from);                     \
    for (int j = 1; j < P; ++j) {                                                              \
      const int i = j * Q / P;                                                                 \
      Store(rows.out[j] + at, Blend(row[i], row[i + 1], unsigned(j * Q % P)));                 \
    }                                                                                          \
    Store(rows.out[P] + at, row[Q]);                                                           \
  }                                                                                            \
  template <size_t... K>                                                                       \
  static TARGET inline void GroupUnits(const GroupRows<P, Q>& rows, size_t from, size_t to,    \
                                       std::index_sequence<K...>) {                            \
    const GroupRows<P, Q> local = rows;                                                        \
    (GroupUnit(int(K), local, from, to), ...);                                                 \
  }                                                                                            \
  static TARGET LUMIO_SCALER_FLATTEN void GroupPeriod(const GroupRows<P, Q>& rows, size_t from, \
                                                      size_t to) {                             \
    GroupUnits(rows, from, to, std::make_index_sequence<Self::kUnits>());                      \
  }

// The kernel of each width over those patterns: Write makes unit k of a period; Period makes
// every unit of a period, all inlined, so that each unit's patterns are constants.
template <int P, int Q>
struct Ssse3Units : UnitPatterns<P, Q, 1> {
  static constexpr UnitPatterns<P, Q, 1> kPatterns = MakeUnitPatterns<P, Q, 1>();

  static LUMIO_SCALER_SSSE3 void Write(int k, const uint8_t* period, uint8_t* out) {
    const auto& unit = kPatterns.units[k];
    const __m128i multiplier = _mm_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[0]));
    __m128i q[2];
    for (int v = 0; v < 2; ++v) {
      const __m128i pairs = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.pairs[v]));
      const __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.weights[v]));
      q[v] = _mm_mulhi_epu16(_mm_maddubs_epi16(_mm_shuffle_epi8(bytes, pairs), weights),
                             multiplier);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(q[0], q[1]));
  }
  template <size_t... K>
  static LUMIO_SCALER_SSSE3 void Units(const uint8_t* period, uint8_t* out,
                                        std::index_sequence<K...>) {
    (Write(int(K), period, out + 16 * K), ...);
  }
  static LUMIO_SCALER_SSSE3 LUMIO_SCALER_FLATTEN void Period(const uint8_t* period, uint8_t* out) {
    Units(period, out, std::make_index_sequence<Ssse3Units::kUnits>());
  }
};

template <int P, int Q>
struct Avx2Units : UnitPatterns<P, Q, 2> {
  static constexpr UnitPatterns<P, Q, 2> kPatterns = MakeUnitPatterns<P, Q, 2>();

  using Vector = __m256i;
  static LUMIO_SCALER_AVX2 inline __m256i Make(int k, const uint8_t* period) {
    const auto& unit = kPatterns.units[k];
    const __m256i multiplier = _mm256_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[0]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[1])), 1);
    __m256i q[2];
    for (int v = 0; v < 2; ++v) {
      const __m256i pairs = _mm256_load_si256(reinterpret_cast<const __m256i*>(unit.pairs[v]));
      const __m256i weights =
          _mm256_load_si256(reinterpret_cast<const __m256i*>(unit.weights[v]));
      q[v] = _mm256_mulhi_epu16(
          _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, pairs), weights), multiplier);
    }
    return _mm256_packus_epi16(q[0], q[1]);
  }
  static LUMIO_SCALER_AVX2 inline __m256i Load(const uint8_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  }
  static LUMIO_SCALER_AVX2 inline void Store(uint8_t* to, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), v);
  }
  static LUMIO_SCALER_AVX2 inline __m256i Blend(__m256i a, __m256i b, unsigned r) {
    return BlendAvx2(a, b, _mm256_set1_epi16(static_cast<int16_t>((r << 8) | (P - r))),
                     _mm256_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>())));
  }
  static LUMIO_SCALER_AVX2 void Write(int k, const uint8_t* period, uint8_t* out) {
    Store(out, Make(k, period));
  }
  template <size_t... K>
  static LUMIO_SCALER_AVX2 void Units(const uint8_t* period, uint8_t* out,
                                       std::index_sequence<K...>) {
    (Write(int(K), period, out + 32 * K), ...);
  }
  static LUMIO_SCALER_AVX2 LUMIO_SCALER_FLATTEN void Period(const uint8_t* period, uint8_t* out) {
    Units(period, out, std::make_index_sequence<Avx2Units::kUnits>());
  }
  LUMIO_GROUP_STEPS(Avx2Units, LUMIO_SCALER_AVX2)
};

template <int P, int Q>
struct Avx512Units : UnitPatterns<P, Q, 4> {
  static constexpr UnitPatterns<P, Q, 4> kPatterns = MakeUnitPatterns<P, Q, 4>();

  using Vector = __m512i;
  static LUMIO_SCALER_AVX512 inline __m512i Make(int k, const uint8_t* period) {
    const auto& unit = kPatterns.units[k];
    const __m512i multiplier = _mm512_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
    __m512i bytes = _mm512_castsi128_si512(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[0])));
    bytes = _mm512_inserti32x4(
        bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[1])), 1);
    bytes = _mm512_inserti32x4(
        bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[2])), 2);
    bytes = _mm512_inserti32x4(
        bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(period + unit.load[3])), 3);
    __m512i q[2];
    for (int v = 0; v < 2; ++v) {
      const __m512i pairs = _mm512_load_si512(unit.pairs[v]);
      const __m512i weights = _mm512_load_si512(unit.weights[v]);
      q[v] = _mm512_mulhi_epu16(
          _mm512_maddubs_epi16(_mm512_shuffle_epi8(bytes, pairs), weights), multiplier);
    }
    return _mm512_packus_epi16(q[0], q[1]);
  }
  static LUMIO_SCALER_AVX512 inline __m512i Load(const uint8_t* from) {
    return _mm512_loadu_si512(from);
  }
  static LUMIO_SCALER_AVX512 inline void Store(uint8_t* to, __m512i v) {
    _mm512_storeu_si512(to, v);
  }
  static LUMIO_SCALER_AVX512 inline __m512i Blend(__m512i a, __m512i b,
                                                               unsigned r) {
    return BlendAvx512(a, b, _mm512_set1_epi16(static_cast<int16_t>((r << 8) | (P - r))),
                       _mm512_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>())));
  }
  static LUMIO_SCALER_AVX512 void Write(int k, const uint8_t* period, uint8_t* out) {
    Store(out, Make(k, period));
  }
  template <size_t... K>
  static LUMIO_SCALER_AVX512 void Units(const uint8_t* period, uint8_t* out,
                                         std::index_sequence<K...>) {
    (Write(int(K), period, out + 64 * K), ...);
  }
  static LUMIO_SCALER_AVX512 LUMIO_SCALER_FLATTEN void Period(const uint8_t* period,
                                                              uint8_t* out) {
    Units(period, out, std::make_index_sequence<Avx512Units::kUnits>());
  }
  LUMIO_GROUP_STEPS(Avx512Units, LUMIO_SCALER_AVX512)
};
#undef LUMIO_GROUP_STEPS

// Writes the row's output bytes before its last pixel, 3 * (ow - 1) of them: whole periods,
// then single units, the last one through a buffer so that nothing after those bytes changes.
// The source row must be readable for kLoadSlack bytes after its pixels.
template <int P, int Q, template <int, int> class Kernel>
void EnlargeUnits(const uint8_t* source, uint8_t* out, int ow) {
  using Units = Kernel<P, Q>;
  static_assert(Units::kPatterns.sourceSpan <= 16);
  constexpr int kPeriodBytes = Units::kUnitBytes * Units::kUnits;
  const uint8_t* const outEnd = out + 3 * size_t(ow - 1);
  const uint8_t* period = source;
  uint8_t* to = out;
  for (; outEnd - to >= kPeriodBytes; period += Units::kSourceStep) {
    Units::Period(period, to);
    to += kPeriodBytes;
  }
  for (int k = 0; to < outEnd; ++k) {
    if (outEnd - to >= Units::kUnitBytes) {
      Units::Write(k, period, to);
    } else {
      uint8_t last[Units::kUnitBytes];
      Units::Write(k, period, last);
      std::memcpy(to, last, size_t(outEnd - to));
    }
    to += Units::kUnitBytes;
  }
}

// Makes the output rows g * P + 1 .. g * P + P of a vertical group (see GroupRows) across
// their whole width: whole periods and units straight from registers, then the bytes left (part
// of a unit and the last pixel) through small buffers with the plain blend. Source rows
// 1 .. Q must be readable for kLoadSlack bytes after their pixels.
template <int P, int Q, template <int, int> class Kernel>
void EnlargeGroup(const GroupRows<P, Q>& rows, int w, int ow) {
  using Units = Kernel<P, Q>;
  constexpr size_t kPeriodBytes = size_t(Units::kUnitBytes) * Units::kUnits;
  const size_t bytes = 3 * size_t(ow - 1);  // before the last pixel
  size_t from = 0, to = 0;
  for (; bytes - to >= kPeriodBytes; from += Units::kSourceStep, to += kPeriodBytes)
    Units::GroupPeriod(rows, from, to);
  int k = 0;
  for (; bytes - to - size_t(Units::kUnitBytes) * size_t(k) >= size_t(Units::kUnitBytes); ++k)
    Units::GroupUnit(k, rows, from, to);
  to += size_t(Units::kUnitBytes) * size_t(k);
  const size_t tail = bytes - to + 3;
  uint8_t row[Q + 1][Units::kUnitBytes + 3];
  std::memcpy(row[0], rows.out[0] + to, tail);
  for (int i = 1; i <= Q; ++i) {
    if (tail > 3) Units::Write(k, rows.source[i] + from, row[i]);
    std::memcpy(row[i] + tail - 3, rows.source[i] + 3 * size_t(w - 1), 3);
  }
  for (int j = 1; j < P; ++j) {
    const int i = j * Q / P;
    BlendRowsPlain<P>(row[i], row[i + 1], unsigned(j * Q % P), rows.out[j] + to, tail);
  }
  std::memcpy(rows.out[P] + to, row[Q], tail);
}

#endif

// The enlargement of whole vertical groups at once where the processor has a kernel for it.
template <int P, int Q>
using GroupEnlarger = void (*)(const GroupRows<P, Q>& rows, int w, int ow);

// Ratio 2 (one blend a source row) measured faster in the separate passes.
template <int P, int Q>
GroupEnlarger<P, Q> GroupEnlargerFor(CpuLevel level) {
#if LUMIO_SCALER_SIMD
  if (P == 2 && Q == 1) return nullptr;
  if (level >= CpuLevel::Avx512) return EnlargeGroup<P, Q, Avx512Units>;
  if (level >= CpuLevel::Avx2) return EnlargeGroup<P, Q, Avx2Units>;
#endif
  (void)level;
  return nullptr;
}

// The blend of two rows by the route the processor has, chosen once per picture.
template <int P>
// streaming: the rows made are written past the cache where the route can, for rows that are
// not read again.
class RowBlender {
 public:
  explicit RowBlender(bool streaming) {
#if LUMIO_SCALER_SIMD
    if (ActiveCpuLevel() >= CpuLevel::Avx512) {
      blend_ = streaming ? BlendRowsAvx512<P, true> : BlendRowsAvx512<P, false>;
    } else if (ActiveCpuLevel() >= CpuLevel::Avx2) {
      blend_ = streaming ? BlendRowsAvx2<P, true> : BlendRowsAvx2<P, false>;
    }
#else
    (void)streaming;
#endif
  }
  void operator()(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out, size_t n) const {
    blend_(a, b, r, out, n);
  }

 private:
  void (*blend_)(const uint8_t*, const uint8_t*, unsigned, uint8_t*, size_t) = BlendRowsPlain<P>;
};

// The horizontal pass of a row. Output pixel j = g * P + k (k < P) of every group but the
// last pixel blends source pixels g * Q + c and g * Q + c + 1, with c = (k * Q) div P, at weight
// r = (k * Q) mod P; each weight belongs to one c. So the source row is split into its Q phases
// (pixels c, c + Q, c + 2Q, ...), each weight's blend is made over whole phases in one pass that
// the compiler turns into vector code, and each output pixel is then a copy from the table of
// its weight (weight 0 being phase 0 itself).
class RowEnlarger {
 public:
  RowEnlarger(ZoomRatio ratio, int w, int ow, uint8_t* tables)
      : p_(ratio.numerator),
        w_(w),
        ow_(ow),
        tables_(tables),
        stride_(TableStride(w, ratio.denominator)) {}

  // Scratch for P + Q - 1 tables: phase 0, the blends at weights 1 .. P - 1, phases 1 .. Q - 1.
  static size_t ScratchBytes(ZoomRatio ratio, int w) {
    return static_cast<size_t>(ratio.numerator + ratio.denominator - 1) *
           TableStride(w, ratio.denominator);
  }

  // By the shuffle kernel when there is one, else through the tables.
  template <int P, int Q>
  void Enlarge(const uint8_t* source, uint8_t* out, const RowBlender<P>& blend,
               RowKernel kernel) const {
    if (kernel) {
      kernel(source, out, ow_);
      std::memcpy(out + 3 * size_t(ow_ - 1), source + 3 * size_t(w_ - 1), 3);
      return;
    }
    SplitPhases<Q>(source);
    for (int k = 1; k < P; ++k) {
      const int c = k * Q / P, r = k * Q % P;
      // Pixels g * Q + c whose right neighbour exists.
      const int count = w_ - 2 - c >= 0 ? (w_ - 2 - c) / Q + 1 : 0;
      const uint8_t* right = c + 1 < Q ? Phase(c + 1) : Phase(0) + 3;
      blend(Phase(c), right, static_cast<unsigned>(r), Table(r), 3 * size_t(count));
    }
    // Output pixel k of group g is pixel g of the table of its weight. Four-byte copies: the
    // fourth byte lands on the next pixel, which is written after it.
    const uint8_t* tableOf[P];
    for (int k = 0; k < P; ++k) tableOf[k] = Table(k * Q % P);
    const int groups = (ow_ - 1) / P;  // whole groups before the last pixel
    uint8_t* to = out;
    for (int g = 0; g < groups; ++g, to += 3 * P) {
      for (int k = 0; k < P; ++k) std::memcpy(to + 3 * k, tableOf[k] + 3 * size_t(g), 4);
    }
    for (int j = groups * P; j < ow_ - 1; ++j)
      std::memcpy(out + 3 * size_t(j), tableOf[j % P] + 3 * size_t(j / P), 3);
    std::memcpy(out + 3 * size_t(ow_ - 1), source + 3 * size_t(w_ - 1), 3);
  }

 private:
  // Pixels of one phase and a spare, plus room for the fourth byte of a four-byte copy.
  static size_t TableStride(int w, int q) { return 3 * (size_t(w) / size_t(q) + 2) + 4; }

  // Table of weight r (r = 0: phase 0).
  uint8_t* Table(int r) const { return tables_ + size_t(r) * stride_; }
  // Phase c: phase 0 is table 0, the others follow the blend tables.
  uint8_t* Phase(int c) const { return Table(c == 0 ? 0 : p_ - 1 + c); }

  template <int Q>
  void SplitPhases(const uint8_t* source) const {
    if (Q == 1) {
      std::memcpy(tables_, source, 3 * size_t(w_));
      return;
    }
    uint8_t* phases[Q];
    for (int c = 0; c < Q; ++c) phases[c] = Phase(c);
    // Whole groups first, where every pixel has a right neighbour to spare a fourth byte.
    const int groups = (w_ - 1) / Q;
    const uint8_t* from = source;
    for (int g = 0; g < groups; ++g, from += 3 * Q) {
      for (int c = 0; c < Q; ++c) std::memcpy(phases[c] + 3 * size_t(g), from + 3 * c, 4);
    }
    for (int x = groups * Q; x < w_; ++x)
      std::memcpy(phases[x % Q] + 3 * size_t(x / Q), source + 3 * size_t(x), 3);
  }

  int p_;
  int w_;
  int ow_;
  uint8_t* tables_;
  size_t stride_;
};

// The widest shuffle kernel the processor has; none below SSSE3.
template <int P, int Q>
RowKernel RowKernelFor(CpuLevel level) {
#if LUMIO_SCALER_SIMD
  if (level >= CpuLevel::Avx512) return EnlargeUnits<P, Q, Avx512Units>;
  if (level >= CpuLevel::Avx2) return EnlargeUnits<P, Q, Avx2Units>;
  if (level >= CpuLevel::Ssse3) return EnlargeUnits<P, Q, Ssse3Units>;
#endif
  (void)level;
  return nullptr;
}

template <int P, int Q>
void Enlarge(const uint8_t* source, int w, int h, uint8_t* pixels, int ow, int oh,
             uint8_t* scratch) {
  const size_t sourceStride = WorkingStride(w);
  const size_t stride = WorkingStride(ow);
  const RowEnlarger across({P, Q}, w, ow, scratch + 2 * stride);
  uint8_t* const lastRows = scratch + 2 * stride + RowEnlarger::ScratchBytes({P, Q}, w);
  const RowKernel kernel = RowKernelFor<P, Q>(ActiveCpuLevel());
  const size_t rowBytes = 3 * static_cast<size_t>(ow);
  // Rows made by the row-by-row vertical pass (the rows after the whole groups, and every row
  // where there is no group kernel) are not read again; in a large picture they are written
  // past the cache, which keeps the source rows and the horizontal results in it.
  const bool streaming = stride * static_cast<size_t>(oh) >= kStreamingBytes;
  const RowBlender<P> blend(streaming), tableBlend(false);
  auto outRow = [&](int j) { return pixels + static_cast<size_t>(j) * stride; };

  // Horizontal results of source rows that land on an output row whose final value they are
  // (every q-th row, and the last) are made in that row; the others in two scratch rows, which
  // suffice because each output row blends two consecutive source rows.
  auto horizontalRow = [&](int i) -> uint8_t* {
    if (i == h - 1) return outRow(oh - 1);
    if (i % Q == 0) return outRow(i / Q * P);
    return scratch + static_cast<size_t>(i % 2) * stride;
  };
  // The shuffle kernels load up to kLoadSlack bytes past a row's pixels: rows whose bytes after
  // them do not reach that far inside the picture are enlarged from a copy that has the room.
  auto sourceRow = [&](int i) {
    const uint8_t* row = source + static_cast<size_t>(i) * sourceStride;
    if (!kernel || static_cast<size_t>(i) * sourceStride + 3 * size_t(w) + kLoadSlack <=
                         static_cast<size_t>(h) * sourceStride)
      return row;
    std::memcpy(lastRows, row, 3 * size_t(w));
    return static_cast<const uint8_t*>(lastRows);
  };
  int made = 0;
  auto makeThrough = [&](int i) {
    for (; made <= i; ++made) {
      uint8_t* row = horizontalRow(made);
      across.Enlarge<P, Q>(sourceRow(made), row, tableBlend, kernel);
      std::memset(row + rowBytes, 0, stride - rowBytes);
    }
  };

  // Whole vertical groups whose source rows need no padded copy go in one pass each; the rows
  // after them row by row.
  int j = 0;
  if (const GroupEnlarger<P, Q> group = GroupEnlargerFor<P, Q>(ActiveCpuLevel())) {
    makeThrough(0);
    for (int g = 0;; ++g) {
      const size_t last = size_t(g * Q + Q);  // the group's last source row
      if (last > size_t(h - 1) ||
          last * sourceStride + 3 * size_t(w) + kLoadSlack > size_t(h) * sourceStride)
        break;
      GroupRows<P, Q> rows{};
      for (int i = 1; i <= Q; ++i) rows.source[i] = source + size_t(g * Q + i) * sourceStride;
      for (int k = 0; k <= P; ++k) rows.out[k] = outRow(g * P + k);
      group(rows, w, ow);
      for (int k = 1; k <= P; ++k) std::memset(rows.out[k] + rowBytes, 0, stride - rowBytes);
      made = g * Q + Q + 1;
      j = g * P + P;
    }
  }
  for (; j < oh - 1; ++j) {
    const int t = j * Q;
    const int i = t / P;
    const unsigned r = static_cast<unsigned>(t % P);
    if (r == 0) {
      makeThrough(i);  // row j is where source row i's horizontal result lives
      continue;
    }
    makeThrough(i + 1);
    blend(horizontalRow(i), horizontalRow(i + 1), r, outRow(j), rowBytes);
    std::memset(outRow(j) + rowBytes, 0, stride - rowBytes);
  }
  makeThrough(h - 1);
#if LUMIO_SCALER_SIMD
  if (streaming) _mm_sfence();  // the streamed rows are in memory before the picture is used
#endif
}

using EnlargeFunction = void (*)(const uint8_t*, int, int, uint8_t*, int, int, uint8_t*);

struct RatioRoutine {
  ZoomRatio ratio;
  EnlargeFunction enlarge;
};

constexpr RatioRoutine kRoutines[] = {
    {{5, 1}, Enlarge<5, 1>}, {{9, 2}, Enlarge<9, 2>}, {{4, 1}, Enlarge<4, 1>},
    {{7, 2}, Enlarge<7, 2>}, {{3, 1}, Enlarge<3, 1>}, {{11, 4}, Enlarge<11, 4>},
    {{5, 2}, Enlarge<5, 2>}, {{9, 4}, Enlarge<9, 4>}, {{2, 1}, Enlarge<2, 1>},
    {{7, 4}, Enlarge<7, 4>}, {{3, 2}, Enlarge<3, 2>}, {{5, 4}, Enlarge<5, 4>},
};

EnlargeFunction RoutineFor(ZoomRatio ratio) {
  for (const RatioRoutine& routine : kRoutines) {
    if (routine.ratio.numerator == ratio.numerator &&
        routine.ratio.denominator == ratio.denominator)
      return routine.enlarge;
  }
  return nullptr;
}

}  // namespace

uint8_t* EnlargeByRatio(BufferSlots& slots, const uint8_t* picture, int w, int h, ZoomRatio ratio,
                        int ow, int oh) {
  const EnlargeFunction enlarge = RoutineFor(ratio);
  if (!enlarge || w <= 0 || h <= 0) return nullptr;
  if (EnlargedSize(w, ratio) != ow || EnlargedSize(h, ratio) != oh) return nullptr;
  const size_t stride = WorkingStride(ow);
  // Scratch behind the picture: two rows of horizontal results, the blend tables and a copy of
  // a source row with room after it.
  const size_t scratch =
      2 * stride + RowEnlarger::ScratchBytes(ratio, w) + 3 * size_t(w) + kLoadSlack;
  uint8_t* out = StartScaledPicture(slots, picture, ow, oh, scratch);
  if (!out) return nullptr;
  uint8_t* pixels = out + kWorkingPixelOffset;
  enlarge(picture + kWorkingPixelOffset, w, h, pixels, ow, oh,
          pixels + stride * static_cast<size_t>(oh));
  return out;
}

}  // namespace lumio
