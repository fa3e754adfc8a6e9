// Corner-aligned bilinear resampling. Output (x, y) maps to source X = (w - 1) * x over
// nx = tw - 1 and Y = (h - 1) * y over ny = th - 1; each colour byte is
//   ((ny - yr)(nx - xr) P00 + (ny - yr) xr P10 + yr (nx - xr) P01 + yr xr P11) div (nx * ny).
// The sum is formed as the vertical blend of two horizontal sums H = (nx - xr) P0 + xr P1 of
// source rows, which is the same integer before the one truncating division. Each source row's
// horizontal sums are made once and kept while output rows use them, so enlarging does the
// per-pixel work once per source row and the vector blend once per output row, and reducing
// touches only the source pixels that are sampled.
//
// All scratch (the column map and two rows of sums) comes from the scaled-picture slot behind
// the picture, so its size is bounded by the target width and a failed request is a null result.
#include <cassert>
#include <cstring>

#include "base/cpu_features.h"
#include "pipeline/bilinear_rows.h"
#include "pipeline/scaled_picture.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

constexpr size_t kStreamingBytes = size_t{8} << 20;

struct Resampling {
  const uint8_t* source;
  size_t sourceStride;
  int sourceWidth;
  int sourceHeight;
  uint8_t* pixels;
  size_t stride;
  int width;
  int height;
  uint32_t nx;
  uint32_t ny;
  ColumnMap columns;
  HorizontalSumsRow horizontal;
  uint32_t* sums[2];  // horizontal sums of the source row of each parity
};

#ifndef NDEBUG
// The rules the kernels rely on (see ColumnMap), checked where the map is made in builds with
// assertions: blocks in multiples of 8 and 16, 8-byte windows inside the row, near columns
// whose pair and next left pixel one 16-byte load holds, compact blocks within 64 bytes, and
// 16-bit weights wherever a shuffle kernel multiplies them.
void CheckColumnMap(const ColumnMap& map) {
  assert(map.blockColumns % 8 == 0 && map.nearColumns % 16 == 0 && map.compactColumns % 16 == 0);
  assert(map.nearColumns <= map.blockColumns && map.blockColumns <= map.count);
  assert(map.compactColumns <= map.count);
  assert((map.blockColumns == 0 && map.compactColumns == 0) || map.span <= 32767);
  for (int x = 0; x < map.blockColumns; ++x) assert(uint64_t{map.left[x]} + 8 <= map.rowBytes);
  for (int x = 0; x < map.nearColumns; ++x) {
    assert(uint64_t{map.left[x]} + 16 <= map.rowBytes);
    assert(x + 1 == map.count || map.left[x + 1] - map.left[x] <= 10);
  }
  for (int x = 0; x < map.compactColumns; ++x) {
    const uint32_t base = map.left[x / 16 * 16];
    assert(map.right[x] + 3 - base <= 64);
    assert(map.pixelPairs[x] == ((map.left[x] - base) | (map.right[x] - base) << 16));
  }
}
#endif

// Fills the column map's arrays (count entries each, behind one another from at).
ColumnMap MapColumns(int sourceWidth, int targetWidth, uint32_t nx, uint32_t* at) {
  uint32_t* left = at;
  uint32_t* right = left + targetWidth;
  uint32_t* weight = right + targetWidth;
  uint32_t* sumWeights = weight + targetWidth;
  uint32_t* nearMasks = sumWeights + 3 * static_cast<size_t>(targetWidth);
  uint32_t* pixelPairs = nearMasks + 3 * static_cast<size_t>(targetWidth);
  uint32_t* weightPairs = pixelPairs + targetWidth;
  const uint64_t rowBytes = 3 * static_cast<uint64_t>(sourceWidth);
  int windowColumns = 0;
  for (int x = 0; x < targetWidth; ++x) {
    const uint64_t position = static_cast<uint64_t>(sourceWidth - 1) * static_cast<uint64_t>(x);
    const auto index = static_cast<uint32_t>(position / nx);
    weight[x] = static_cast<uint32_t>(position % nx);
    left[x] = 3 * index;
    right[x] = 3 * (index + (weight[x] ? 1 : 0));
    weightPairs[x] = (nx - weight[x]) | weight[x] << 16;
    for (int c = 0; c < 3; ++c) sumWeights[3 * x + c] = weightPairs[x];
    if (uint64_t{left[x]} + 8 <= rowBytes) windowColumns = x + 1;
  }
  const int blockColumns = nx <= 32767 ? windowColumns / 8 * 8 : 0;
  int nearColumns = 0;
  while (nearColumns + 16 <= blockColumns) {
    bool near = true;
    for (int x = nearColumns; x < nearColumns + 16 && near; ++x) {
      near = uint64_t{left[x]} + 16 <= rowBytes &&
             (x + 1 == targetWidth || left[x + 1] - left[x] <= 10);
    }
    if (!near) break;
    // Sum k's chunk starts at column 4 (k div 4) div 3; its left byte is at its column's left
    // pixel plus its channel, the right byte one pixel on (read with weight 0 where the column
    // has no right pixel).
    for (int sum = 3 * nearColumns; sum < 3 * (nearColumns + 16); ++sum) {
      const uint32_t byte = left[sum / 3] - left[4 * (sum / 4) / 3] + sum % 3;
      nearMasks[sum] = byte | 0x80u << 8 | (byte + 3) << 16 | 0x80u << 24;
    }
    nearColumns += 16;
  }
  int compactColumns = 0;
  while (nx <= 32767 && compactColumns + 16 <= targetWidth &&
         right[compactColumns + 15] + 3 - left[compactColumns] <= 64) {
    const uint32_t base = left[compactColumns];
    for (int x = compactColumns; x < compactColumns + 16; ++x)
      pixelPairs[x] = (left[x] - base) | (right[x] - base) << 16;
    compactColumns += 16;
  }
  const ColumnMap map{left,
                      right,
                      weight,
                      sumWeights,
                      nearMasks,
                      pixelPairs,
                      weightPairs,
                      targetWidth,
                      blockColumns,
                      nearColumns,
                      compactColumns,
                      nx,
                      static_cast<uint32_t>(rowBytes)};
#ifndef NDEBUG
  CheckColumnMap(map);
#endif
  return map;
}

// Calls emit(y, lower sums, upper sums, upper weight) for every output row, making each
// source row's horizontal sums when it is first needed. The source rows the next output row
// will need first are fetched into the cache meanwhile: a reduction reads a new pair of rows
// far apart for every output row, which the processor's own prefetching does not foresee.
template <typename Emit>
void ForEachOutputRow(Resampling& job, Emit emit) {
  int64_t held[2] = {-1, -1};
  auto sumsOf = [&](int64_t i) {
    const int parity = static_cast<int>(i & 1);
    if (held[parity] != i) {
      job.horizontal(job.source + static_cast<size_t>(i) * job.sourceStride, job.columns,
                     job.sums[parity]);
      held[parity] = i;
    }
    return job.sums[parity];
  };
  auto sourceRowOf = [&](int y, uint32_t* weight) {
    const uint64_t position =
        static_cast<uint64_t>(job.sourceHeight - 1) * static_cast<uint64_t>(y);
    *weight = static_cast<uint32_t>(position % job.ny);
    return static_cast<int64_t>(position / job.ny);
  };
  const size_t sourceRowBytes = 3 * static_cast<size_t>(job.sourceWidth);
  auto prefetch = [&](int64_t i) {
    if (held[i & 1] == i) return;
    const uint8_t* row = job.source + static_cast<size_t>(i) * job.sourceStride;
    for (size_t k = 0; k < sourceRowBytes; k += 64) __builtin_prefetch(row + k);
  };
  const size_t rowBytes = 3 * static_cast<size_t>(job.width);
  for (int y = 0; y < job.height; ++y) {
    uint32_t weight, nextWeight;
    const int64_t i = sourceRowOf(y, &weight);
    if (y + 1 < job.height) {
      const int64_t next = sourceRowOf(y + 1, &nextWeight);
      if (next > i + 1) prefetch(next);
      if (nextWeight && next + 1 > i + 1) prefetch(next + 1);
    }
    const uint32_t* lower = sumsOf(i);
    const uint32_t* upper = weight ? sumsOf(i + 1) : lower;
    uint8_t* out = job.pixels + static_cast<size_t>(y) * job.stride;
    emit(out, lower, upper, weight);
    std::memset(out + rowBytes, 0, job.stride - rowBytes);
  }
}

// Scratch behind the picture, from a 64-byte boundary: the column map's arrays, then two rows of
// sums, each starting on a 64-byte boundary (whole-vector loads of the vertical step that
// straddle no cache line).
constexpr size_t kMapEntriesPerColumn = 11;  // left, right, weight, pixel and weight pairs, and
                                             // for each sum its weights and near mask
size_t EntriesTo64(size_t entries) { return (entries + 15) / 16 * 16; }
size_t MapEntries(int tw) { return EntriesTo64(kMapEntriesPerColumn * static_cast<size_t>(tw)); }
size_t SumEntries(int tw) { return EntriesTo64(3 * static_cast<size_t>(tw)); }
size_t ScratchBytes(int tw) {
  return 63 + sizeof(uint32_t) * (MapEntries(tw) + 2 * SumEntries(tw));
}

}  // namespace

uint8_t* ResampleBilinear(BufferSlots& slots, const uint8_t* picture, int w, int h, int tw,
                          int th) {
  const bool empty = tw <= 0 || th <= 0 || w <= 0 || h <= 0;
  // Horizontal sums are 32-bit; targets that wide (whose scratch alone is above the picture
  // cap anyway) are refused like any other request that cannot be had.
  if (!empty && uint64_t{255} * static_cast<uint64_t>(tw) >= (1ull << 32)) return nullptr;
  uint8_t* out = StartScaledPicture(slots, picture, tw, th, empty ? 0 : ScratchBytes(tw));
  if (!out || empty) return out;
  // A one-pixel axis has no span; mapping it with span 1 puts every position at source 0.
  const uint32_t nx = tw > 1 ? static_cast<uint32_t>(tw - 1) : 1;
  const uint32_t ny = th > 1 ? static_cast<uint32_t>(th - 1) : 1;
  uint8_t* pixels = out + kWorkingPixelOffset;
  const size_t stride = WorkingStride(tw);
  uint8_t* scratch = pixels + stride * static_cast<size_t>(th);
  scratch += (64 - reinterpret_cast<uintptr_t>(scratch) % 64) % 64;
  auto* map = reinterpret_cast<uint32_t*>(scratch);
  uint32_t* sums = map + MapEntries(tw);
  const CpuLevel level = ActiveCpuLevel();
  Resampling job{picture + kWorkingPixelOffset,
                 WorkingStride(w),
                 w,
                 h,
                 pixels,
                 stride,
                 tw,
                 th,
                 nx,
                 ny,
                 MapColumns(w, tw, nx, map),
                 HorizontalSumsRowFor(level),
                 {sums, sums + SumEntries(tw)}};

  const size_t rowBytes = 3 * static_cast<size_t>(tw);
  const uint64_t divisor = uint64_t{nx} * ny;
  if (255 * divisor < (1ull << 31)) {
    const Reciprocal r = ReciprocalOf(divisor);
    // Pictures too large to stay in the cache are written past it, which saves reading each
    // output line in before it is written.
    const bool streaming = stride * static_cast<size_t>(th) >= kStreamingBytes;
    const BlendDivideRow blend = BlendDivideRowFor(level, r.shift);
    ForEachOutputRow(job, [&](uint8_t* row, const uint32_t* lower, const uint32_t* upper,
                              uint32_t weight) {
      blend(lower, upper, BlendDivide{ny - weight, weight, r.multiplier, r.shift, streaming}, row,
            rowBytes);
    });
  } else {
    // Sums that can reach 2^31 (targets beyond about 8 million pixels): 64-bit, plain division.
    ForEachOutputRow(
        job, [&](uint8_t* row, const uint32_t* lower, const uint32_t* upper, uint32_t weight) {
          const uint64_t a = ny - weight, b = weight;
          for (size_t k = 0; k < rowBytes; ++k)
            row[k] = static_cast<uint8_t>((a * lower[k] + b * upper[k]) / divisor);
        });
  }
  return out;
}

}  // namespace lumio
