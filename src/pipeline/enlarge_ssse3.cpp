// The horizontal pass of the fixed-ratio enlargement with SSSE3: one 16-byte lane a unit.
#include "pipeline/enlarge_units.h"

namespace lumio {

#if LUMIO_X86_SIMD

namespace {

// Write makes unit k of a period; Period makes every unit of a period, all inlined, so that each
// unit's patterns are constants.
template <int P, int Q>
struct Ssse3Units : UnitPatterns<P, Q, 1> {
  static constexpr UnitPatterns<P, Q, 1> kPatterns = MakeUnitPatterns<P, Q, 1>();

  static LUMIO_TARGET_SSSE3 void Write(int k, const uint8_t* period, uint8_t* out) {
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
  static LUMIO_TARGET_SSSE3 void Units(const uint8_t* period, uint8_t* out,
                                        std::index_sequence<K...>) {
    (Write(int(K), period, out + 16 * K), ...);
  }
  static LUMIO_TARGET_SSSE3 LUMIO_FLATTEN void Period(const uint8_t* period, uint8_t* out) {
    Units(period, out, std::make_index_sequence<Ssse3Units::kUnits>());
  }
};

template <int P, int Q>
struct Ssse3Kernels {
  static EnlargeKernels Get() {
    return {EnlargeUnits<P, Q, Ssse3Units>, nullptr, nullptr, nullptr};
  }
};

}  // namespace

EnlargeKernels Ssse3EnlargeKernels(ZoomRatio ratio) { return ForRatio<Ssse3Kernels>(ratio); }

#else

EnlargeKernels Ssse3EnlargeKernels(ZoomRatio) { return {}; }

#endif

}  // namespace lumio
