// The fixed-ratio enlargement with AVX-512 (F and BW): row blends 64 bytes at a time, the
// horizontal pass in units of four 16-byte lanes, and each vertical group made in one pass
// across the row.
#include "pipeline/enlarge_units.h"

namespace lumio {

#if LUMIO_X86_SIMD

namespace {

// The same 64 bytes at a time.
LUMIO_TARGET_AVX512 LUMIO_ALWAYS_INLINE __m512i BlendAvx512(__m512i va, __m512i vb,
                                                            __m512i weights,
                                                            __m512i multiplier) {
  // Unpacking puts each byte of a just before its partner from b, so one multiply-add yields (P -
  // r) * a + r * b per 16-bit lane. With P = 3, r = 1, a = 10, b = 20 the sum is 40, and 40 *
  // 21846 >> 16 = 13 = 40 div 3.
  const __m512i low = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(va, vb), weights);
  const __m512i high = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(va, vb), weights);
  // Quotients are at most 255, so the saturating pack never clips.
  return _mm512_packus_epi16(_mm512_mulhi_epu16(low, multiplier),
                             _mm512_mulhi_epu16(high, multiplier));
}

// With kStream, out must be a multiple of 64 or the store faults; the default suits the unaligned
// ends of a row.
template <bool kStream = false>
LUMIO_TARGET_AVX512 LUMIO_ALWAYS_INLINE void Blend64Avx512(const uint8_t* a, const uint8_t* b,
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

// Rows shorter than a vector take the bytes they have by masked loads and stores.
template <int P, bool kStream>
LUMIO_TARGET_AVX512 void BlendRowsAvx512(const uint8_t* a, const uint8_t* b, unsigned r,
                                         uint8_t* out, size_t n) {
  // The low byte weights a and the high byte b, matching the unpack order: P = 5, r = 2 gives
  // 0x0203.
  const __m512i weights = _mm512_set1_epi16(static_cast<int16_t>((r << 8) | (P - r)));
  const __m512i multiplier = _mm512_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
  if (n < 64) {
    // n is below 64 here, so the shift is defined; n = 0 gives an empty mask and touches no
    // memory.
    const __mmask64 mask = (__mmask64{1} << n) - 1;
    _mm512_mask_storeu_epi8(out, mask,
                            BlendAvx512(_mm512_maskz_loadu_epi8(mask, a),
                                        _mm512_maskz_loadu_epi8(mask, b), weights, multiplier));
    return;
  }
  Blend64Avx512(a, b, out, weights, multiplier);
  // k is 1 to 64 and makes out + k aligned: an address 48 past a boundary gives 16, an aligned one
  // 64.
  size_t k = 64 - reinterpret_cast<uintptr_t>(out) % 64;
  for (; k + 64 <= n; k += 64) Blend64Avx512<kStream>(a + k, b + k, out + k, weights, multiplier);
  // For an aligned out and n = 200 the loop stops at k = 192, and this unaligned blend covers
  // bytes 136 to 199.
  if (k < n) Blend64Avx512(a + n - 64, b + n - 64, out + n - 64, weights, multiplier);
}

template <int P, int Q>
struct Avx512Units : UnitPatterns<P, Q, 4> {
  static constexpr UnitPatterns<P, Q, 4> kPatterns = MakeUnitPatterns<P, Q, 4>();

  using Vector = __m512i;
  static LUMIO_TARGET_AVX512 inline void Make(__m512i& made, int k, const uint8_t* period) {
    const auto& unit = kPatterns.units[k];
    const __m512i multiplier = _mm512_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>()));
    // A byte shuffle cannot cross 16-byte lanes, so each lane gets its own load. At ratio 4/1 the
    // lanes of unit 0 start at source bytes 0, 3, 6 and 12.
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
      // The aligned loads rely on the alignas(64) of the pattern arrays.
      const __m512i pairs = _mm512_load_si512(unit.pairs[v]);
      const __m512i weights = _mm512_load_si512(unit.weights[v]);
      // Source bytes must be the first, unsigned operand and weights the second, signed one. At
      // weight 0 a byte is paired with itself under weights P and 0, so it comes through
      // unchanged.
      q[v] = _mm512_mulhi_epu16(
          _mm512_maddubs_epi16(_mm512_shuffle_epi8(bytes, pairs), weights), multiplier);
    }
    made = _mm512_packus_epi16(q[0], q[1]);
  }
  static LUMIO_TARGET_AVX512 inline void Load(__m512i& loaded, const uint8_t* from) {
    loaded = _mm512_loadu_si512(from);
  }
  static LUMIO_TARGET_AVX512 inline void Store(uint8_t* to, const __m512i& v) {
    _mm512_storeu_si512(to, v);
  }
  static LUMIO_TARGET_AVX512 inline void Blend(__m512i& blended, const __m512i& a, const __m512i& b,
                                               unsigned r) {
    blended = BlendAvx512(a, b, _mm512_set1_epi16(static_cast<int16_t>((r << 8) | (P - r))),
                          _mm512_set1_epi16(static_cast<int16_t>(ReciprocalFor<P>())));
  }
  // Stores all 64 bytes, so out needs that room; EnlargeUnits passes a local buffer for a shorter
  // end.
  static LUMIO_TARGET_AVX512 void Write(int k, const uint8_t* period, uint8_t* out) {
    __m512i made;
    Make(made, k, period);
    Store(out, made);
  }
  template <size_t... K>
  static LUMIO_TARGET_AVX512 void Units(const uint8_t* period, uint8_t* out,
                                         std::index_sequence<K...>) {
    (Write(int(K), period, out + 64 * K), ...);
  }
  static LUMIO_TARGET_AVX512 LUMIO_FLATTEN void Period(const uint8_t* period,
                                                              uint8_t* out) {
    Units(period, out, std::make_index_sequence<Avx512Units::kUnits>());
  }
  // Serves the whole units left after the last full period, where k varies at run time.
  static LUMIO_TARGET_AVX512 LUMIO_FLATTEN void GroupUnit(int k,
                                                                 const GroupRowsOf<P, Q>& rows,
                                                                 size_t from, size_t to) {
    GroupUnitBy<Avx512Units>(k, rows, from, to);
  }
  static LUMIO_TARGET_AVX512 LUMIO_FLATTEN void GroupPeriod(const GroupRowsOf<P, Q>& rows,
                                                       size_t from, size_t to) {
    GroupPeriodBy<Avx512Units>(rows, from, to);
  }
};

template <int P, int Q>
struct Avx512Kernels {
  static EnlargeKernels Get() {
    // The order must follow the fields of EnlargeKernels: row, group, blend, blendStreaming.
    return {EnlargeUnits<P, Q, Avx512Units>, EnlargeGroup<P, Q, Avx512Units>,
            BlendRowsAvx512<P, false>, BlendRowsAvx512<P, true>};
  }
};

}  // namespace

// A ratio outside the twelve yields null kernels.
EnlargeKernels Avx512EnlargeKernels(ZoomRatio ratio) { return ForRatio<Avx512Kernels>(ratio); }

#else

// Keeps KernelsFor linking in builds without x86 vector code.
EnlargeKernels Avx512EnlargeKernels(ZoomRatio) { return {}; }

#endif

}  // namespace lumio
