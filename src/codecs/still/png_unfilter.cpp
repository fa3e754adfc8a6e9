/*
 * Undoes PNG filters in place with plain byte loops, and fills the table that picks between these
 * loops and the vector kernels. A prediction from already restored neighbours is added to each
 * stored byte modulo 256, so Sub, Average and Paeth must run left to right and the row above must
 * be unfiltered first.
 */
#include "codecs/still/png_unfilter.h"

#include <cstdlib>

#include "base/cpu_features.h"

namespace lumio {

void UnfilterSubPlain(uint8_t* row, const uint8_t*, size_t bytes, uint32_t bpp) {
  // The first bpp bytes have no left neighbour and stay as stored; at bpp 3, byte 3 adds the
  // restored byte 0.
  for (size_t i = bpp; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
}

void UnfilterUpPlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t) {
  for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
}

void UnfilterAveragePlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp) {
  const size_t first = bpp < bytes ? bpp : bytes;
  for (size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i] / 2);
  for (size_t i = bpp; i < bytes; ++i) {
    // The sum is made in int, so 255 and 254 average to 254 instead of wrapping before the
    // halving.
    row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] + previous[i]) / 2);
  }
}

namespace {

// The neighbour (left a, above b, upper left c) nearest to a + b - c, ties in that order.
inline uint8_t PaethPredictor(int a, int b, int c) {
  // With p = a + b - c, p - a is b - c and p - b is a - c. For a 10, b 20, c 15 the distances are
  // 5, 5 and 0, so c wins.
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

void UnfilterPaethPlain(uint8_t* row, const uint8_t* previous, size_t bytes, uint32_t bpp) {
  const size_t first = bpp < bytes ? bpp : bytes;
  // Left of the first pixel a and c are 0, so the predictor is the byte above.
  for (size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
  for (size_t i = bpp; i < bytes; ++i) {
    row[i] = static_cast<uint8_t>(
        row[i] + PaethPredictor(row[i - bpp], previous[i], previous[i - bpp]));
  }
}

PngUnfilters ChoosePngUnfilters(uint32_t bpp) {
  PngUnfilters u{{nullptr, &UnfilterSubPlain, &UnfilterUpPlain, &UnfilterAveragePlain,
                  &UnfilterPaethPlain}};
#ifdef LUMIO_X86_SIMD
  u.byType[kPngFilterUp] = &UnfilterUpSse2;
  // The kernels for Sub, Average and Paeth leave a row untouched at other pixel sizes, so those
  // keep the plain loops; Up works bytewise and suits any size.
  if (bpp <= 4 || bpp == 6 || bpp == 8) {
    u.byType[kPngFilterSub] = &UnfilterSubSse2;
    u.byType[kPngFilterAverage] = &UnfilterAverageSse2;
    const CpuLevel level = ActiveCpuLevel();
    u.byType[kPngFilterPaeth] = level >= CpuLevel::Sse41   ? &UnfilterPaethSse41
                                : level >= CpuLevel::Ssse3 ? &UnfilterPaethSsse3
                                                           : &UnfilterPaethSse2;
  }
#else
  (void)bpp;
#endif
  return u;
}

}  // namespace lumio
