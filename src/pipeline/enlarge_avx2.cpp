// The fixed-ratio enlargement with AVX2: row blends 32 bytes at a time, the horizontal pass in
// units of two 16-byte lanes, and each vertical group made in one pass across the row.
#include "pipeline/enlarge_units.h"

namespace lumio {

#if LUMIO_X86_SIMD

namespace {

// Thirty-two bytes: a and b interleaved byte by byte, multiplied by the weight pair and summed
// in 16-bit lanes in one step, divided by the reciprocal, packed back. Unpacking and packing
// both work within 128-bit halves, so the bytes keep their order. kStream: out is 32-byte
// aligned and written past the cache.
LUMIO_TARGET_AVX2 LUMIO_ALWAYS_INLINE __m256i BlendAvx2(__m256i va, __m256i vb, __m256i weights,
                                                        __m256i multiplier) {
  const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
  const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
  return _mm256_packus_epi16(_mm256_mulhi_epu16(low, multiplier),
                             _mm256_mulhi_epu16(high, multiplier));
}

template <bool kStream = false>
LUMIO_TARGET_AVX2 LUMIO_ALWAYS_INLINE void Blend32Avx2(const uint8_t* a, const uint8_t* b,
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
LUMIO_TARGET_AVX2 void BlendRowsAvx2(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out,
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

template <int P, int Q>
struct Avx2Units : UnitPatterns<P, Q, 2> {
  static constexpr UnitPatterns<P, Q, 2> kPatterns = MakeUnitPatterns<P, Q, 2>();

  using Vector = __m256i;
  static LUMIO_TARGET_AVX2 inline void Make(__m256i& made, int k, const uint8_t* period) {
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
    made = _mm256_packus_epi16(q[0], q[1]);
  }
  static LUMIO_TARGET_AVX2 inline void Load(__m256i& loaded, const uint8_t* from) {
    loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  }
  static LUMIO_TARGET_AVX2 inline void Store(uint8_t* to, const __m256i& v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), v);
  }
  static LUMIO_TARGET_AVX2 inline void Blend(__m256i& blended, const __m256i& a, const __m256i& b,
                                             unsigned r) {
    blended = BlendAvx2(a, b, _mm256_set1_epi16(static_cast<int16_t>((r << 8) | (P - r))),
                        _mm256_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>())));
  }
  static LUMIO_TARGET_AVX2 void Write(int k, const uint8_t* period, uint8_t* out) {
    __m256i made;
    Make(made, k, period);
    Store(out, made);
  }
  template <size_t... K>
  static LUMIO_TARGET_AVX2 void Units(const uint8_t* period, uint8_t* out,
                                       std::index_sequence<K...>) {
    (Write(int(K), period, out + 32 * K), ...);
  }
  static LUMIO_TARGET_AVX2 LUMIO_FLATTEN void Period(const uint8_t* period, uint8_t* out) {
    Units(period, out, std::make_index_sequence<Avx2Units::kUnits>());
  }
  static LUMIO_TARGET_AVX2 LUMIO_FLATTEN void GroupUnit(int k, const GroupRowsOf<P, Q>& rows,
                                                   size_t from, size_t to) {
    GroupUnitBy<Avx2Units>(k, rows, from, to);
  }
  static LUMIO_TARGET_AVX2 LUMIO_FLATTEN void GroupPeriod(const GroupRowsOf<P, Q>& rows,
                                                     size_t from, size_t to) {
    GroupPeriodBy<Avx2Units>(rows, from, to);
  }
};

template <int P, int Q>
struct Avx2Kernels {
  static EnlargeKernels Get() {
    return {EnlargeUnits<P, Q, Avx2Units>, EnlargeGroup<P, Q, Avx2Units>, BlendRowsAvx2<P, false>,
            BlendRowsAvx2<P, true>};
  }
};

}  // namespace

EnlargeKernels Avx2EnlargeKernels(ZoomRatio ratio) { return ForRatio<Avx2Kernels>(ratio); }

#else

EnlargeKernels Avx2EnlargeKernels(ZoomRatio) { return {}; }

#endif

}  // namespace lumio
