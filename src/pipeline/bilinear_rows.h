// The vertical step of the bilinear resampler: out[k] = (a * lower[k] + b * upper[k]) div d
// over n bytes, for horizontal sums below 2^32 and whole sums below 2^31, with d's reciprocal
// (multiplier m and shift s, so that (v * m) >> s is v div d for every v below 2^31). Routes by
// vector width give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cpu_features.h"

namespace lumio {

// Truncating division by a fixed divisor through a multiply and a shift, for numerators below
// 2^31: with l = ceil(log2 d), s = 31 + l and m = ceil(2^s / d), (v * m) >> s is v div d for
// all v < 2^31, m is below 2^32 and v * m fits 64 bits.
struct Reciprocal {
  uint64_t multiplier;
  int shift;
};
Reciprocal ReciprocalOf(uint64_t divisor);

struct BlendDivide {
  uint32_t lowerWeight;  // a
  uint32_t upperWeight;  // b
  uint64_t multiplier;   // m, below 2^32
  int shift;             // s, 31 or more
  bool streaming;        // out bypasses the cache where the route can (large pictures)
};

using BlendDivideRow = void (*)(const uint32_t* lower, const uint32_t* upper, const BlendDivide& k,
                                uint8_t* out, size_t n);

// The route for a level and the reciprocal's shift (the widest routes need 32 or more).
BlendDivideRow BlendDivideRowFor(CpuLevel level, int shift);

// Where each output column reads, in arrays of count entries: the byte offsets of its left and
// right source pixels (the same one when its weight is 0) and the right weight (the left one is
// span minus it); and for each of its three sums both weights as 16-bit words, left in the low
// half (3 count entries).
//
// The shuffle kernels take the first blockColumns columns (a multiple of 8) eight at a time:
// each column's two pixels are the first six bytes of the 8-byte window at its left offset
// (the second taken with weight 0 where the column has no right pixel), which these columns'
// windows keep inside the row, and one multiply-add of 16-bit word pairs makes each sum, so
// blockColumns is 0 when the span does not fit a signed 16-bit word. Of these, the first
// nearColumns (a multiple of 16) also have the next column's left pixel at most 10 bytes on
// and 16 bytes of the row from their own, so one 16-byte load holds a column and the next:
// for each of their sums nearMasks holds the byte shuffle that takes its left and right byte
// from the 16 bytes at its chunk's first column as a word pair (3 count entries).
//
// The first compactColumns (a multiple of 16, also 0 when the span does not fit a signed 16-bit
// word) lie in blocks of 16 whose pixels all fall in the 64 bytes from the block's first left
// pixel, which enlargements and mild reductions give. For them pixelPairs holds each column's
// left and right pixel as 16-bit positions in those 64 bytes, left in the low half, and
// weightPairs its weights as sumWeights has them for each of its sums (count entries each).
struct ColumnMap {
  const uint32_t* left;
  const uint32_t* right;
  const uint32_t* weight;
  const uint32_t* sumWeights;
  const uint32_t* nearMasks;
  const uint32_t* pixelPairs;
  const uint32_t* weightPairs;
  int count;
  int blockColumns;
  int nearColumns;     // the first blocks whose columns are near, in blocks of 16 (see below)
  int compactColumns;  // the first blocks of 16 whose pixels fit 64 bytes
  uint32_t span;
  uint32_t rowBytes;  // of the source row
};

// The horizontal step: sums[3 x + c] = (span - weight) * row[left + c] + weight * row[right + c]
// for every column x, below 2^32.
using HorizontalSumsRow = void (*)(const uint8_t* row, const ColumnMap& map, uint32_t* sums);

HorizontalSumsRow HorizontalSumsRowFor(CpuLevel level);

}  // namespace lumio
