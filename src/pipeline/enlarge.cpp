// Enlargement by a fixed ratio p/q. Output position j of an axis of N positions takes, for
// j < N - 1, ((p - r) * V[i] + r * V[i + 1]) div p with i = (j * q) div p and r = (j * q) mod p,
// and the last source value at j = N - 1. The horizontal pass runs on the source rows, the
// vertical pass on the rows the horizontal pass produced.
//
// Each ratio is its own instantiation, so the divisions are by constants and the weights of a
// group of p output pixels (made from q + 1 source pixels) are unrolled constants.
#include <cstring>
#include <utility>

#include "pipeline/scaled_picture.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

template <int P>
inline uint8_t Blend(unsigned a, unsigned b, unsigned r) {
  return static_cast<uint8_t>(((P - r) * a + r * b) / P);
}

// Output pixel K of a group whose first source pixel is s.
template <int P, int Q, int K>
inline void GroupPixel(const uint8_t* s, uint8_t* o) {
  constexpr int kIndex = K * Q / P;
  constexpr unsigned kWeight = K * Q % P;
  const uint8_t* a = s + 3 * kIndex;
  for (int c = 0; c < 3; ++c) {
    o[3 * K + c] = kWeight == 0 ? a[c] : Blend<P>(a[c], a[c + 3], kWeight);
  }
}

template <int P, int Q>
void EnlargeRow(const uint8_t* source, int w, uint8_t* out, int ow) {
  // Whole groups whose positions all lie before the last output pixel.
  const int groups = (ow - 1) / P;
  for (int g = 0; g < groups; ++g) {
    const uint8_t* s = source + 3 * static_cast<size_t>(g) * Q;
    uint8_t* o = out + 3 * static_cast<size_t>(g) * P;
    [&]<int... K>(std::integer_sequence<int, K...>) {
      (GroupPixel<P, Q, K>(s, o), ...);
    }(std::make_integer_sequence<int, P>{});
  }
  for (int j = groups * P; j < ow - 1; ++j) {
    const int t = j * Q;
    const uint8_t* a = source + 3 * static_cast<size_t>(t / P);
    const unsigned r = static_cast<unsigned>(t % P);
    for (int c = 0; c < 3; ++c) out[3 * j + c] = r == 0 ? a[c] : Blend<P>(a[c], a[c + 3], r);
  }
  std::memcpy(out + 3 * static_cast<size_t>(ow - 1), source + 3 * static_cast<size_t>(w - 1), 3);
}

// out = ((P - r) * a + r * b) div P over n bytes; 16-bit lanes hold every sum (at most 11 * 255).
template <int P>
void BlendRows(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out, size_t n) {
  const uint16_t weightA = static_cast<uint16_t>(P - r);
  const uint16_t weightB = static_cast<uint16_t>(r);
  for (size_t k = 0; k < n; ++k) {
    const uint16_t sum = static_cast<uint16_t>(weightA * a[k] + weightB * b[k]);
    out[k] = static_cast<uint8_t>(sum / P);
  }
}

template <int P, int Q>
void Enlarge(const uint8_t* source, int w, int h, uint8_t* pixels, int ow, int oh,
             uint8_t* scratch) {
  const size_t sourceStride = WorkingStride(w);
  const size_t stride = WorkingStride(ow);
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
      EnlargeRow<P, Q>(source + static_cast<size_t>(made) * sourceStride, w, row, ow);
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
    BlendRows<P>(horizontalRow(i), horizontalRow(i + 1), r, outRow(j), rowBytes);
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
    {{5, 1}, Enlarge<5, 1>},  {{9, 2}, Enlarge<9, 2>},   {{4, 1}, Enlarge<4, 1>},
    {{7, 2}, Enlarge<7, 2>},  {{3, 1}, Enlarge<3, 1>},   {{11, 4}, Enlarge<11, 4>},
    {{5, 2}, Enlarge<5, 2>},  {{9, 4}, Enlarge<9, 4>},   {{2, 1}, Enlarge<2, 1>},
    {{7, 4}, Enlarge<7, 4>},  {{3, 2}, Enlarge<3, 2>},   {{5, 4}, Enlarge<5, 4>},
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

uint8_t* EnlargeByRatio(BufferSlots& slots, const uint8_t* picture, int w, int h,
                        ZoomRatio ratio, int ow, int oh) {
  const EnlargeFunction enlarge = RoutineFor(ratio);
  if (!enlarge || w <= 0 || h <= 0) return nullptr;
  if (EnlargedSize(w, ratio) != ow || EnlargedSize(h, ratio) != oh) return nullptr;
  const size_t stride = WorkingStride(ow);
  uint8_t* out = StartScaledPicture(slots, picture, ow, oh, 2 * stride);
  if (!out) return nullptr;
  uint8_t* pixels = out + kWorkingPixelOffset;
  enlarge(picture + kWorkingPixelOffset, w, h, pixels, ow, oh,
          pixels + stride * static_cast<size_t>(oh));
  return out;
}

}  // namespace lumio
