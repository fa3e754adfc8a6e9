// Enlargement by a fixed ratio p/q. Output position j of an axis of N positions takes, for
// j < N - 1, ((p - r) * V[i] + r * V[i + 1]) div p with i = (j * q) div p and r = (j * q) mod p,
// and the last source value at j = N - 1. The horizontal pass runs on the source rows, the
// vertical pass on the rows the horizontal pass produced.
//
// Each ratio is its own instantiation, so the divisions are by constants.
#include <cstring>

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

#if LUMIO_SCALER_SIMD

// v div P for every v up to 255 * P as the high half of v * multiplier shifted right by shift:
// the smallest shift whose rounded-up multiplier fits 16 bits and is exact over that range.
struct Reciprocal16 {
  uint16_t multiplier;
  int shift;
};
template <int P>
constexpr Reciprocal16 ReciprocalFor() {
  for (int shift = 0; shift < 16; ++shift) {
    const uint32_t m = ((1u << (16 + shift)) + P - 1) / P;
    if (m > 0xFFFF) break;
    bool exact = true;
    for (uint32_t v = 0; v <= 255u * P && exact; ++v) exact = (v * m) >> (16 + shift) == v / P;
    if (exact) return {static_cast<uint16_t>(m), shift};
  }
  return {0, -1};
}

// Thirty-two bytes at a time: a and b interleaved byte by byte, multiplied by the weight pair
// and summed in 16-bit lanes in one step, divided by the reciprocal, packed back. Unpacking and
// packing both work within 128-bit halves, so the bytes keep their order.
template <int P>
LUMIO_SCALER_AVX2 void BlendRowsAvx2(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out,
                                     size_t n) {
  constexpr Reciprocal16 kDivide = ReciprocalFor<P>();
  static_assert(kDivide.shift >= 0);
  const __m256i weights = _mm256_set1_epi16(static_cast<int16_t>((r << 8) | (P - r)));
  const __m256i multiplier = _mm256_set1_epi16(static_cast<int16_t>(kDivide.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(kDivide.shift);
  size_t k = 0;
  for (; k + 32 <= n; k += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
    const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
    const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
    const __m256i lowQ = _mm256_srl_epi16(_mm256_mulhi_epu16(low, multiplier), shift);
    const __m256i highQ = _mm256_srl_epi16(_mm256_mulhi_epu16(high, multiplier), shift);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(lowQ, highQ));
  }
  BlendRowsPlain<P>(a + k, b + k, r, out + k, n - k);
}

// The horizontal pass of whole groups with byte shuffles. Output group g (pixels g * P to
// g * P + P - 1) reads only source pixels g * Q to g * Q + Q, at most 15 bytes: one 16-byte
// load holds them, one shuffle per eight output bytes pairs each output byte's left and right
// source byte, and one multiply-add with the group's fixed weight pairs forms the sums.
template <int P, int Q>
struct GroupShuffles {
  static constexpr int kBytes = 3 * P;                 // output bytes of a group
  static constexpr int kPairVectors = (kBytes + 7) / 8;
  static constexpr int kStores = (kBytes + 15) / 16;   // 16-byte stores, the last one partly spare
  int8_t pairs[kPairVectors][16];
  int8_t weights[kPairVectors][16];
};

template <int P, int Q>
constexpr GroupShuffles<P, Q> MakeGroupShuffles() {
  GroupShuffles<P, Q> g{};
  for (int t = 0; t < 8 * GroupShuffles<P, Q>::kPairVectors; ++t) {
    int8_t* pair = &g.pairs[t / 8][2 * (t % 8)];
    int8_t* weight = &g.weights[t / 8][2 * (t % 8)];
    if (t >= 3 * P) {
      pair[0] = pair[1] = -128;  // shuffled in as 0
      weight[0] = weight[1] = 0;
      continue;
    }
    const int k = t / 3, channel = t % 3;
    const int c = k * Q / P, r = k * Q % P;
    pair[0] = static_cast<int8_t>(3 * c + channel);
    pair[1] = static_cast<int8_t>(r ? 3 * (c + 1) + channel : 3 * c + channel);
    weight[0] = static_cast<int8_t>(P - r);
    weight[1] = static_cast<int8_t>(r);
  }
  return g;
}

// Small groups are taken several at a time: G groups of P / Q are one group of P G / Q G with
// the weights and the divisor multiplied by G, which gives the same quotients. G is the largest
// whose output still fits one store, whose source pixels fit one load and whose weights stay
// within the multiply-add's bytes.
constexpr int GroupsPerShuffle(int p, int q) {
  int g = 1;
  while (3 * p * (g + 1) <= 16 && q * (g + 1) <= 4 && p * (g + 1) <= 11) ++g;
  return g;
}

// Writes the whole groups whose source bytes and stores stay inside the source row and the
// output row (3 * ow bytes, later groups overwriting the spare end of each store) and answers
// how many output pixels they made.
template <int P, int Q>
LUMIO_SCALER_SSSE3 int EnlargeGroupsSsse3(const uint8_t* source, int w, uint8_t* out, int ow) {
  using Shape = GroupShuffles<P, Q>;
  static constexpr Shape kShape = MakeGroupShuffles<P, Q>();
  constexpr Reciprocal16 kDivide = ReciprocalFor<P>();
  const __m128i multiplier = _mm_set1_epi16(static_cast<int16_t>(kDivide.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(kDivide.shift);
  __m128i pairs[Shape::kPairVectors], weights[Shape::kPairVectors];
  for (int v = 0; v < Shape::kPairVectors; ++v) {
    pairs[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShape.pairs[v]));
    weights[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShape.weights[v]));
  }
  int g = 0;
  for (; 3 * (g * Q) + 16 <= 3 * w && 3 * (g * P) + 16 * Shape::kStores <= 3 * (ow - 1); ++g) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * g * Q));
    __m128i q[2 * Shape::kStores];
    for (int v = 0; v < 2 * Shape::kStores; ++v) {
      if (v >= Shape::kPairVectors) {
        q[v] = _mm_setzero_si128();
        continue;
      }
      const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(bytes, pairs[v]), weights[v]);
      q[v] = _mm_srl_epi16(_mm_mulhi_epu16(sums, multiplier), shift);
    }
    uint8_t* to = out + 3 * g * P;
    for (int st = 0; st < Shape::kStores; ++st) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * st),
                       _mm_packus_epi16(q[2 * st], q[2 * st + 1]));
    }
  }
  return g * P;
}

// The same two groups at a time, one in each 128-bit half (shuffles and packs stay within
// halves); the halves are stored in order, so each store's spare end is overwritten by the next.
template <int P, int Q>
LUMIO_SCALER_AVX2 int EnlargeGroupsAvx2(const uint8_t* source, int w, uint8_t* out, int ow) {
  using Shape = GroupShuffles<P, Q>;
  static constexpr Shape kShape = MakeGroupShuffles<P, Q>();
  constexpr Reciprocal16 kDivide = ReciprocalFor<P>();
  const __m256i multiplier = _mm256_set1_epi16(static_cast<int16_t>(kDivide.multiplier));
  const __m128i shift = _mm_cvtsi32_si128(kDivide.shift);
  __m256i pairs[Shape::kPairVectors], weights[Shape::kPairVectors];
  for (int v = 0; v < Shape::kPairVectors; ++v) {
    pairs[v] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShape.pairs[v])));
    weights[v] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShape.weights[v])));
  }
  int g = 0;
  for (; 3 * ((g + 1) * Q) + 16 <= 3 * w &&
         3 * ((g + 1) * P) + 16 * Shape::kStores <= 3 * (ow - 1);
       g += 2) {
    const uint8_t* from = source + 3 * g * Q;
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * Q)), 1);
    __m256i q[2 * Shape::kStores];
    for (int v = 0; v < 2 * Shape::kStores; ++v) {
      if (v >= Shape::kPairVectors) {
        q[v] = _mm256_setzero_si256();
        continue;
      }
      const __m256i sums =
          _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, pairs[v]), weights[v]);
      q[v] = _mm256_srl_epi16(_mm256_mulhi_epu16(sums, multiplier), shift);
    }
    uint8_t* to = out + 3 * g * P;
    for (int half = 0; half < 2; ++half) {
      for (int st = 0; st < Shape::kStores; ++st) {
        const __m256i packed = _mm256_packus_epi16(q[2 * st], q[2 * st + 1]);
        const __m128i part = half ? _mm256_extracti128_si256(packed, 1)
                                  : _mm256_castsi256_si128(packed);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * P * half + 16 * st), part);
      }
    }
  }
  // An odd group left over goes by the 128-bit route.
  return g * P + EnlargeGroupsSsse3<P, Q>(source + 3 * g * Q, w - g * Q, out + 3 * g * P,
                                           ow - g * P);
}

#endif

// The blend of two rows by the route the processor has, chosen once per picture.
template <int P>
class RowBlender {
 public:
  RowBlender() {
#if LUMIO_SCALER_SIMD
    if (ActiveCpuLevel() >= CpuLevel::Avx2) blend_ = BlendRowsAvx2<P>;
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

  template <int P, int Q>
  void Enlarge(const uint8_t* source, uint8_t* out, const RowBlender<P>& blend, bool shuffles,
               bool avx2) const {
#if LUMIO_SCALER_SIMD
    if (shuffles) {
      // The groups by shuffles; the few pixels after them by the definition itself.
      constexpr int G = GroupsPerShuffle(P, Q);
      const int grouped = avx2 ? EnlargeGroupsAvx2<P * G, Q * G>(source, w_, out, ow_)
                               : EnlargeGroupsSsse3<P * G, Q * G>(source, w_, out, ow_);
      for (int j = grouped; j < ow_ - 1; ++j) {
        const int i = j * Q / P, r = j * Q % P;
        const uint8_t* left = source + 3 * size_t(i);
        const uint8_t* right = r ? left + 3 : left;
        for (int c = 0; c < 3; ++c)
          out[3 * size_t(j) + c] = static_cast<uint8_t>(((P - r) * left[c] + r * right[c]) / P);
      }
      std::memcpy(out + 3 * size_t(ow_ - 1), source + 3 * size_t(w_ - 1), 3);
      return;
    }
#else
    (void)shuffles;
    (void)avx2;
#endif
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

template <int P, int Q>
void Enlarge(const uint8_t* source, int w, int h, uint8_t* pixels, int ow, int oh,
             uint8_t* scratch) {
  const size_t sourceStride = WorkingStride(w);
  const size_t stride = WorkingStride(ow);
  const RowEnlarger across({P, Q}, w, ow, scratch + 2 * stride);
  const RowBlender<P> blend;
  const bool shuffles = ActiveCpuLevel() >= CpuLevel::Ssse3;
  const bool avx2 = ActiveCpuLevel() >= CpuLevel::Avx2;
  const size_t rowBytes = 3 * static_cast<size_t>(ow);
  auto outRow = [&](int j) { return pixels + static_cast<size_t>(j) * stride; };

  // Horizontal results of source rows that land on an output row whose final value they are
  // (every q-th row, and the last) are made in that row; the others in two scratch rows, which
  // suffice because each output row blends two consecutive source rows.
  auto horizontalRow = [&](int i) -> uint8_t* {
    if (i == h - 1) return outRow(oh - 1);
    if (i % Q == 0) return outRow(i / Q * P);
    return scratch + static_cast<size_t>(i % 2) * stride;
  };
  int made = 0;
  auto makeThrough = [&](int i) {
    for (; made <= i; ++made) {
      uint8_t* row = horizontalRow(made);
      across.Enlarge<P, Q>(source + static_cast<size_t>(made) * sourceStride, row, blend,
                           shuffles, avx2);
      std::memset(row + rowBytes, 0, stride - rowBytes);
    }
  };

  for (int j = 0; j < oh - 1; ++j) {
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
  // Scratch behind the picture: two rows of horizontal results and the blend tables.
  const size_t scratch = 2 * stride + RowEnlarger::ScratchBytes(ratio, w);
  uint8_t* out = StartScaledPicture(slots, picture, ow, oh, scratch);
  if (!out) return nullptr;
  uint8_t* pixels = out + kWorkingPixelOffset;
  enlarge(picture + kWorkingPixelOffset, w, h, pixels, ow, oh,
          pixels + stride * static_cast<size_t>(oh));
  return out;
}

}  // namespace lumio
