#include "pipeline/pan_zoom_resample.h"

#include <algorithm>
#include <utility>

#include "base/cpu_features.h"
#include "pipeline/pan_zoom_resample_route.h"

namespace lumio {
namespace {

struct Sample {
  int32_t index;    // the left (upper) neighbour
  uint32_t weight;  // of the right (lower) one, 0..256
};

// Sample i of n along an axis of the view starting at start with the given length, on a
// source axis of size pixels.
Sample SampleAt(int64_t start, int64_t length, int i, int n, int size) {
  const int64_t u =
      std::clamp<int64_t>(start + (2 * int64_t{i} + 1) * length / (2 * int64_t{n}) - kViewUnit / 2,
                          0, (int64_t{size} - 1) * kViewUnit);
  const int64_t left = size < 2 ? 0 : std::min<int64_t>(u / kViewUnit, size - 2);
  return {static_cast<int32_t>(left), static_cast<uint32_t>((u - left * kViewUnit) >> 8)};
}

using AcrossKernel = void (*)(const uint8_t*, ColumnTable, uint16_t*, size_t);
using DownKernel = void (*)(const uint16_t*, const uint16_t*, uint32_t, uint8_t*, size_t);

}  // namespace

size_t ViewResampleScratchBytes(int targetWidth) {
  const size_t values = 3 * static_cast<size_t>(std::max(targetWidth, 0));
  return values * (2 * sizeof(int32_t) + 2 * sizeof(uint16_t));
}

void ResampleView(const PixelRows& source, const SourceView& view, const TargetRows& target,
                  uint8_t* scratch) {
  // The limits keep every position's products inside 64 bits.
  const auto inRange = [](int64_t v) { return v >= -kViewLimit && v <= kViewLimit; };
  if (source.width <= 0 || source.height <= 0 || view.width <= 0 || view.height <= 0 ||
      target.width <= 0 || target.height <= 0 || target.width > kTargetLimit ||
      target.height > kTargetLimit || !inRange(view.x) || !inRange(view.y) ||
      !inRange(view.width) || !inRange(view.height)) {
    return;
  }
  const size_t values = 3 * static_cast<size_t>(target.width);
  auto* offset = reinterpret_cast<int32_t*>(scratch);
  int32_t* weights = offset + values;
  auto* upper = reinterpret_cast<uint16_t*>(weights + values);
  uint16_t* lower = upper + values;
  for (int i = 0; i < target.width; ++i) {
    const Sample s = SampleAt(view.x, view.width, i, target.width, source.width);
    for (int c = 0; c < 3; ++c) {
      offset[3 * i + c] = s.index * 3 + c;
      weights[3 * i + c] = static_cast<int32_t>((256 - s.weight) | s.weight << 16);
    }
  }
  const ColumnTable table{offset, weights};
  AcrossKernel across = AcrossPlain;
  DownKernel down = DownPlain;
#if defined(LUMIO_X86_SIMD)
  if (ActiveCpuLevel() >= CpuLevel::Avx2) {
    across = AcrossAvx2;
    down = DownAvx2;
  }
#endif
  // A picture one pixel wide is read through two-pixel copies of its rows, so that every
  // route finds a right neighbour to read (with weight 0).
  uint8_t pairRow[8] = {};
  const auto rowAt = [&](int32_t y) {
    const uint8_t* row = source.top + y * source.stride;
    if (source.width > 1) return row;
    for (int k = 0; k < 6; ++k) pairRow[k] = row[k % 3];
    return static_cast<const uint8_t*>(pairRow);
  };
  // The two source rows' horizontal sums, kept while consecutive target rows share them.
  int32_t upperRow = -1, lowerRow = -1;
  for (int y = 0; y < target.height; ++y) {
    const Sample s = SampleAt(view.y, view.height, y, target.height, source.height);
    const int32_t wantUpper = s.index;
    const int32_t wantLower = std::min(s.index + 1, source.height - 1);
    if (wantUpper == lowerRow) {
      std::swap(upper, lower);
      std::swap(upperRow, lowerRow);
    }
    if (wantUpper != upperRow) {
      across(rowAt(wantUpper), table, upper, values);
      upperRow = wantUpper;
    }
    if (wantLower != lowerRow) {
      across(rowAt(wantLower), table, lower, values);
      lowerRow = wantLower;
    }
    down(upper, lower, s.weight, target.top + y * target.stride, values);
  }
}

}  // namespace lumio
