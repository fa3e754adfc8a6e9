// The routes of the fixed-ratio enlargement by CPU level, chosen once per picture by
// enlarge.cpp: the kernels each level offers one ratio. The SSSE3, AVX2 and AVX-512 kernels sit
// in enlarge_ssse3.cpp, enlarge_avx2.cpp and enlarge_avx512.cpp over the unit patterns and
// loops of enlarge_units.h; the plain arithmetic is here and in enlarge.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pipeline/scalers.h"

namespace lumio {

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
inline constexpr size_t kLoadSlack = 64;

// Makes the output bytes of a row before its last pixel from the source row, which must be
// readable for kLoadSlack bytes after its pixels.
using RowKernel = void (*)(const uint8_t* source, uint8_t* out, int ow);

// A vertical group of the output at ratio P/Q: rows g * P .. g * P + P of the picture from
// source rows g * Q .. g * Q + Q. Output row g * P already holds source row g * Q's horizontal
// result; the group makes the horizontal results of the next Q source rows and, while they are
// in registers, the P - 1 blends between, then stores source row g * Q + Q's result as row
// g * P + P, where the next group reads it. Entries past Q and P are unused.
inline constexpr int kLargestNumerator = 11;
inline constexpr int kLargestDenominator = 4;
struct GroupRows {
  const uint8_t* source[kLargestDenominator + 1];  // [0] unused: its result is read from out[0]
  uint8_t* out[kLargestNumerator + 1];
};

// Makes the output rows 1 .. P of a group across their whole width. Source rows 1 .. Q must be
// readable for kLoadSlack bytes after their pixels.
using GroupKernel = void (*)(const GroupRows& rows, int w, int ow);

// The blend of two rows of bytes, as BlendRowsPlain.
using BlendRows = void (*)(const uint8_t* a, const uint8_t* b, unsigned r, uint8_t* out,
                           size_t n);

// What a level offers one ratio; null where it has no kernel (the plain loops run).
struct EnlargeKernels {
  RowKernel row = nullptr;
  GroupKernel group = nullptr;
  BlendRows blend = nullptr;
  BlendRows blendStreaming = nullptr;  // the same, written past the cache
};

EnlargeKernels Ssse3EnlargeKernels(ZoomRatio ratio);
EnlargeKernels Avx2EnlargeKernels(ZoomRatio ratio);
EnlargeKernels Avx512EnlargeKernels(ZoomRatio ratio);

// Make<P, Q>::Get() for the ratio when it is one of the twelve, else a value-initialised result.
template <template <int, int> class Make>
auto ForRatio(ZoomRatio ratio) -> decltype(Make<2, 1>::Get()) {
  auto is = [&](int p, int q) { return ratio.numerator == p && ratio.denominator == q; };
  if (is(5, 1)) return Make<5, 1>::Get();
  if (is(9, 2)) return Make<9, 2>::Get();
  if (is(4, 1)) return Make<4, 1>::Get();
  if (is(7, 2)) return Make<7, 2>::Get();
  if (is(3, 1)) return Make<3, 1>::Get();
  if (is(11, 4)) return Make<11, 4>::Get();
  if (is(5, 2)) return Make<5, 2>::Get();
  if (is(9, 4)) return Make<9, 4>::Get();
  if (is(2, 1)) return Make<2, 1>::Get();
  if (is(7, 4)) return Make<7, 4>::Get();
  if (is(3, 2)) return Make<3, 2>::Get();
  if (is(5, 4)) return Make<5, 4>::Get();
  return {};
}

}  // namespace lumio
