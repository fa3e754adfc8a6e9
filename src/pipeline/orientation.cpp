// Each orientation is a map from an output pixel (column u, memory row R, both of the upright
// picture) to a source pixel: without a swap column x = u and memory row r = R, with one x = R
// and r = u, either mirrored (x = w - 1 - ..., r = h - 1 - ...). The orientations without a swap
// copy rows (the mirrored ones reversed, with SSSE3 five pixels a shuffle); the others are a
// transposing copy, made in blocks of 8 x 8 pixels so that both the source and the output are
// walked in cache lines rather than a pixel per line, the blocks taken in tiles of kTileRows
// source rows whose lines stay in the cache while the bands of output rows cross them.
#include "pipeline/orientation.h"

#include <cstddef>
#include <cstring>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "pipeline/scaled_picture.h"
#include "base/simd_target.h"

namespace lumio {
namespace {

struct TurnMap {
  bool swap;           // output columns walk source rows
  bool mirrorColumns;  // source column counted from the right
  bool mirrorRows;     // source memory row counted from the top
};

// Memory rows run bottom-up, so "row 0 at the top" of the tag is the source's last memory row.
constexpr TurnMap kTurns[9] = {
    {false, false, false},  // (unused)
    {false, false, false},  // 1
    {false, true, false},   // 2
    {false, true, true},    // 3
    {false, false, true},   // 4
    {true, true, true},     // 5
    {true, true, false},    // 6
    {true, false, false},   // 7
    {true, false, true},    // 8
};

constexpr int kBlock = 8;
constexpr int kTileRows = 512;  // source rows of a tile, measured best at 1920 and 3840 wide

// to[j] + 3 k takes the pixel at from[k] + 3 j, for j and k below 8.
using TurnBlock = void (*)(const uint8_t* const* from, uint8_t* const* to);

void TurnBlockPlain(const uint8_t* const* from, uint8_t* const* to) {
  for (int j = 0; j < kBlock; ++j) {
    for (int k = 0; k < kBlock; ++k) std::memcpy(to[j] + 3 * k, from[k] + 3 * j, 3);
  }
}

// to takes the first n pixels of from in reverse order.
void MirrorRowPlain(const uint8_t* from, uint8_t* to, int n) {
  for (int i = 0; i < n; ++i) std::memcpy(to + 3 * i, from + 3 * (n - 1 - i), 3);
}
using MirrorRow = void (*)(const uint8_t* from, uint8_t* to, int n);

#if LUMIO_X86_SIMD

LUMIO_TARGET_SSSE3 LUMIO_ALWAYS_INLINE void Transpose4(__m128i& a, __m128i& b, __m128i& c,
                                                       __m128i& d) {
  const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
  const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
  a = _mm_unpacklo_epi64(ab0, cd0);
  b = _mm_unpackhi_epi64(ab0, cd0);
  c = _mm_unpacklo_epi64(ab1, cd1);
  d = _mm_unpackhi_epi64(ab1, cd1);
}

// Each source row's 24 bytes spread into two vectors of four 32-bit pixels, the 8 x 8 words
// transposed in four 4 x 4 steps, and each output row's eight words packed back to 24 bytes.
// Loads and stores touch exactly the block's bytes.
LUMIO_TARGET_SSSE3 void TurnBlockSsse3(const uint8_t* const* from, uint8_t* const* to) {
  const __m128i spreadLow = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i spreadHigh =
      _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  __m128i low[kBlock], high[kBlock];  // pixels 0-3 and 4-7 of each source row
  for (int k = 0; k < kBlock; ++k) {
    low[k] =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from[k])), spreadLow);
    high[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from[k] + 8)),
                               spreadHigh);
  }
  Transpose4(low[0], low[1], low[2], low[3]);
  Transpose4(low[4], low[5], low[6], low[7]);
  Transpose4(high[0], high[1], high[2], high[3]);
  Transpose4(high[4], high[5], high[6], high[7]);
  for (int j = 0; j < kBlock; ++j) {
    const __m128i* half = j < 4 ? low : high;
    const __m128i first = _mm_shuffle_epi8(half[j % 4], pack);       // source rows 0-3
    const __m128i second = _mm_shuffle_epi8(half[j % 4 + 4], pack);  // source rows 4-7
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to[j]),
                     _mm_or_si128(first, _mm_slli_si128(second, 12)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to[j] + 16), _mm_srli_si128(second, 4));
  }
}

// Five pixels a step from the row's end backwards: the 16 bytes before the five source pixels'
// end, their pixel order reversed by one shuffle, stored over 16 output bytes, the last of which
// the next step writes again. Both stay inside the row while six pixels remain.
LUMIO_TARGET_SSSE3 void MirrorRowSsse3(const uint8_t* from, uint8_t* to, int n) {
  const __m128i reverse = _mm_setr_epi8(13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6, 1, 2, 3, 0);
  int i = 0;
  for (; i + 6 <= n; i += 5) {
    const __m128i bytes = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(from + 3 * static_cast<size_t>(n - 5 - i) - 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * static_cast<size_t>(i)),
                     _mm_shuffle_epi8(bytes, reverse));
  }
  MirrorRowPlain(from, to + 3 * static_cast<size_t>(i), n - i);
}

#endif

TurnBlock TurnBlockFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  if (level >= CpuLevel::Ssse3) return TurnBlockSsse3;
#endif
  (void)level;
  return TurnBlockPlain;
}

MirrorRow MirrorRowFor(CpuLevel level) {
#if LUMIO_X86_SIMD
  if (level >= CpuLevel::Ssse3) return MirrorRowSsse3;
#endif
  (void)level;
  return MirrorRowPlain;
}

struct Turning {
  const uint8_t* source;
  size_t sourceStride;
  int w;
  int h;
  uint8_t* pixels;
  size_t stride;
  int ow;
  int oh;
  TurnMap map;
};

// n output pixels from `from` on, stepping step bytes through the source per pixel.
void CopyStepping(const uint8_t* from, ptrdiff_t step, uint8_t* to, int n) {
  for (int i = 0; i < n; ++i, from += step, to += 3) std::memcpy(to, from, 3);
}

void CopyRows(const Turning& t, MirrorRow mirror) {
  const size_t rowBytes = 3 * static_cast<size_t>(t.w);
  for (int row = 0; row < t.oh; ++row) {
    const int r = t.map.mirrorRows ? t.h - 1 - row : row;
    const uint8_t* from = t.source + static_cast<size_t>(r) * t.sourceStride;
    uint8_t* to = t.pixels + static_cast<size_t>(row) * t.stride;
    if (t.map.mirrorColumns) {
      mirror(from, to, t.w);
    } else {
      std::memcpy(to, from, rowBytes);
    }
  }
}

// Output row R reads source column x = R (or w - 1 - R) down the source rows r(u).
void Transpose(const Turning& t, TurnBlock block) {
  auto sourceRow = [&](int u) {
    const int r = t.map.mirrorRows ? t.h - 1 - u : u;
    return t.source + static_cast<size_t>(r) * t.sourceStride;
  };
  auto columnOf = [&](int row) { return t.map.mirrorColumns ? t.w - 1 - row : row; };
  auto outRow = [&](int row) { return t.pixels + static_cast<size_t>(row) * t.stride; };
  const ptrdiff_t step = t.map.mirrorRows ? -static_cast<ptrdiff_t>(t.sourceStride)
                                          : static_cast<ptrdiff_t>(t.sourceStride);
  const int bands = t.oh / kBlock * kBlock;    // output rows in whole blocks
  const int columns = t.ow / kBlock * kBlock;  // output columns in whole blocks
  for (int tile = 0; tile < columns; tile += kTileRows) {
    const int tileEnd = tile + kTileRows < columns ? tile + kTileRows : columns;
    for (int band = 0; band < bands; band += kBlock) {
      // The band's source columns, lowest first, and the output row of each.
      const int x0 = t.map.mirrorColumns ? columnOf(band + kBlock - 1) : band;
      uint8_t* to[kBlock];
      for (int j = 0; j < kBlock; ++j)
        to[j] = outRow(t.map.mirrorColumns ? band + kBlock - 1 - j : band + j);
      for (int u = tile; u < tileEnd; u += kBlock) {
        const uint8_t* from[kBlock];
        for (int k = 0; k < kBlock; ++k) from[k] = sourceRow(u + k) + 3 * static_cast<size_t>(x0);
        uint8_t* at[kBlock];
        for (int j = 0; j < kBlock; ++j) at[j] = to[j] + 3 * static_cast<size_t>(u);
        block(from, at);
      }
    }
  }
  // The columns after the whole blocks in the banded rows, then the rows after the bands.
  for (int row = 0; row < t.oh; ++row) {
    const int first = row < bands ? columns : 0;
    if (first == t.ow) continue;
    const uint8_t* from = sourceRow(first) + 3 * static_cast<size_t>(columnOf(row));
    CopyStepping(from, step, outRow(row) + 3 * static_cast<size_t>(first), t.ow - first);
  }
}

}  // namespace

uint8_t* TurnUpright(BufferSlots& slots, uint8_t* picture, int orientation) {
  const PictureHeader in(picture);
  if (orientation <= 1 || orientation > 8 || in.BitsPerPixel() != 24) return picture;
  const int w = in.Width(), h = in.Height();
  const TurnMap map = kTurns[orientation];
  const int ow = map.swap ? h : w, oh = map.swap ? w : h;
  uint8_t* out = StartPictureInSlot(slots, SlotId::Turned, picture, ow, oh);
  if (!out || ow <= 0 || oh <= 0) return out;
  const Turning t{picture + kWorkingPixelOffset,
                  WorkingStride(w),
                  w,
                  h,
                  out + kWorkingPixelOffset,
                  WorkingStride(ow),
                  ow,
                  oh,
                  map};
  if (map.swap) {
    Transpose(t, TurnBlockFor(ActiveCpuLevel()));
  } else {
    CopyRows(t, MirrorRowFor(ActiveCpuLevel()));
  }
  const size_t rowBytes = 3 * static_cast<size_t>(ow);
  for (int row = 0; row < oh; ++row)
    std::memset(t.pixels + static_cast<size_t>(row) * t.stride + rowBytes, 0, t.stride - rowBytes);
  return out;
}

}  // namespace lumio
