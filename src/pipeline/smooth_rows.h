// The two steps of the smooth resampler, by route: each output row is first made across the whole
// source width from the source rows it covers (vertical step, 8-bit samples to 15-bit ones), then
// reduced across (horizontal step, 15-bit samples to bytes). Weights are 14-bit fractions that sum
// to exactly 2^14 per output position, so every sum stays below 2^31 and every route gives the
// same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cpu_features.h"

namespace lumio {

inline constexpr int kSmoothWeightBits = 14;
// The vertical step keeps 15 bits of each sample: the 22-bit weighted sum rounded down 7 bits,
// at most 255 * 2^7 = 32640, so that 16-bit multiply-adds can take it.
inline constexpr int kSmoothColumnShift = 7;
// The horizontal step's sums carry both the weights' 14 bits and the samples' 7.
inline constexpr int kSmoothAcrossShift = kSmoothWeightBits + kSmoothColumnShift;

// out[k] = (sum over t < count of weights[t] * rows[t][k] + 2^6) >> 7, for k below n.
using SmoothColumns = void (*)(const uint8_t* const* rows, const int16_t* weights, int count,
                               int16_t* out, size_t n);

// Where each output column reads: its first source pixel and span weights (span even, zero past
// the column's own taps), and how many output columns there are. The sample row must hold
// span + 3 readable pixels after the last source pixel.
struct SmoothTaps {
  const int32_t* first;
  const int16_t* weights;
  int span;
  int count;
};

// out[3 x + c] = (sum over t < span of weights[x span + t] * in[3 (first[x] + t) + c] + 2^20)
// >> 21 for every output column x.
using SmoothAcross = void (*)(const int16_t* in, const SmoothTaps& taps, uint8_t* out);

SmoothColumns SmoothColumnsFor(CpuLevel level);
SmoothAcross SmoothAcrossFor(CpuLevel level);

}  // namespace lumio
