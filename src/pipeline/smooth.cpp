// Smooth resampling for reductions. Along an axis of n source and N output pixels, in units of
// 1 / (2N) source pixels, source pixel i is centred at (2i + 1) N and output pixel x at
// (2x + 1) n; the triangle reaches half = 2 max(n, N) units to either side (the reduction ratio
// n / N in source pixels, at least one pixel), and source pixel i weighs half - |distance| where
// that is positive. Those integer weights are rounded to 14-bit fractions through their running
// sums, so that they add up to exactly 2^14 for every output pixel.
//
// Each output row is made from its source rows across the full source width first, then reduced
// across; all scratch (the tap tables, one row of 15-bit samples and the pointers to the source
// rows of one output row) comes from the scaled-picture slot behind the picture, bounded by the
// source size and the target size.
#include <algorithm>
#include <cstring>

#include "base/cpu_features.h"
#include "pipeline/scaled_picture.h"
#include "pipeline/scalers.h"
#include "pipeline/smooth_rows.h"

namespace lumio {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct TapRange {
  int first;
  int count;
};

// The source pixels whose weight for output x is positive: (2i + 1) N within half of c.
TapRange TapsOf(int n, int N, int x) {
  const int64_t half = 2 * static_cast<int64_t>(std::max(n, N));
  const int64_t c = (2 * static_cast<int64_t>(x) + 1) * n;
  const int64_t lo = FloorDiv(c - half - N, 2 * int64_t{N}) + 1;
  const int64_t hi = -FloorDiv(-(c + half - N), 2 * int64_t{N}) - 1;
  const int first = static_cast<int>(std::max<int64_t>(lo, 0));
  const int last = static_cast<int>(std::min<int64_t>(hi, n - 1));
  return {first, last - first + 1};
}

int SpanOf(int n, int N) {
  int span = 1;
  for (int x = 0; x < N; ++x) span = std::max(span, TapsOf(n, N, x).count);
  return span;
}

// first[x] and span weights per output position (zero past its own taps); count[x] when wanted.
void MakeTaps(int n, int N, int span, int32_t* first, int32_t* count, int16_t* weights) {
  const int64_t half = 2 * static_cast<int64_t>(std::max(n, N));
  for (int x = 0; x < N; ++x) {
    const TapRange range = TapsOf(n, N, x);
    const int64_t c = (2 * static_cast<int64_t>(x) + 1) * n;
    auto raw = [&](int t) {
      const int64_t d = (2 * static_cast<int64_t>(range.first + t) + 1) * N - c;
      return half - (d < 0 ? -d : d);
    };
    int64_t total = 0;
    for (int t = 0; t < range.count; ++t) total += raw(t);
    int16_t* w = weights + static_cast<size_t>(x) * span;
    int64_t running = 0, before = 0;
    for (int t = 0; t < span; ++t) {
      if (t < range.count) running += raw(t);
      // In 128 bits: a reduction of a row of 10^8 pixels to one has totals near 10^16.
      const auto upTo = static_cast<int64_t>(
          ((static_cast<unsigned __int128>(running) << kSmoothWeightBits) + total / 2) /
          static_cast<unsigned __int128>(total));
      w[t] = static_cast<int16_t>(upTo - before);
      before = upTo;
    }
    first[x] = range.first;
    if (count) count[x] = range.count;
  }
}

size_t To64(size_t bytes) { return (bytes + 63) / 64 * 64; }

struct SmoothLayout {
  int spanAcross;  // even
  int spanDown;
  size_t acrossFirst, acrossWeights, downFirst, downCount, downWeights, samples, rows, total;
};

SmoothLayout LayoutFor(int w, int h, int tw, int th) {
  SmoothLayout l{};
  l.spanAcross = (SpanOf(w, tw) + 1) / 2 * 2;
  l.spanDown = SpanOf(h, th);
  size_t at = 0;
  auto take = [&](size_t bytes) {
    const size_t start = at;
    at += To64(bytes);
    return start;
  };
  l.acrossFirst = take(sizeof(int32_t) * static_cast<size_t>(tw));
  l.acrossWeights = take(sizeof(int16_t) * static_cast<size_t>(tw) * l.spanAcross);
  l.downFirst = take(sizeof(int32_t) * static_cast<size_t>(th));
  l.downCount = take(sizeof(int32_t) * static_cast<size_t>(th));
  l.downWeights = take(sizeof(int16_t) * static_cast<size_t>(th) * l.spanDown);
  // The horizontal step reads up to span + 3 pixels past the row's last one.
  l.samples = take(sizeof(int16_t) * 3 * (static_cast<size_t>(w) + l.spanAcross + 3));
  l.rows = take(sizeof(const uint8_t*) * static_cast<size_t>(l.spanDown));
  l.total = at + 63;
  return l;
}

}  // namespace

uint8_t* ResampleSmooth(BufferSlots& slots, const uint8_t* picture, int w, int h, int tw, int th) {
  const bool empty = tw <= 0 || th <= 0 || w <= 0 || h <= 0;
  const SmoothLayout layout = empty ? SmoothLayout{} : LayoutFor(w, h, tw, th);
  uint8_t* out = StartScaledPicture(slots, picture, tw, th, layout.total);
  if (!out || empty) return out;
  uint8_t* pixels = out + kWorkingPixelOffset;
  const size_t stride = WorkingStride(tw);
  uint8_t* scratch = pixels + stride * static_cast<size_t>(th);
  scratch += (64 - reinterpret_cast<uintptr_t>(scratch) % 64) % 64;
  auto* acrossFirst = reinterpret_cast<int32_t*>(scratch + layout.acrossFirst);
  auto* acrossWeights = reinterpret_cast<int16_t*>(scratch + layout.acrossWeights);
  auto* downFirst = reinterpret_cast<int32_t*>(scratch + layout.downFirst);
  auto* downCount = reinterpret_cast<int32_t*>(scratch + layout.downCount);
  auto* downWeights = reinterpret_cast<int16_t*>(scratch + layout.downWeights);
  auto* samples = reinterpret_cast<int16_t*>(scratch + layout.samples);
  auto* rows = reinterpret_cast<const uint8_t**>(scratch + layout.rows);
  MakeTaps(w, tw, layout.spanAcross, acrossFirst, nullptr, acrossWeights);
  MakeTaps(h, th, layout.spanDown, downFirst, downCount, downWeights);
  const size_t sampleCount = 3 * static_cast<size_t>(w);
  std::memset(samples + sampleCount, 0, sizeof(int16_t) * 3 * (layout.spanAcross + 3));

  const CpuLevel level = ActiveCpuLevel();
  const SmoothColumns down = SmoothColumnsFor(level);
  const SmoothAcross across = SmoothAcrossFor(level);
  const SmoothTaps taps{acrossFirst, acrossWeights, layout.spanAcross, tw};
  const uint8_t* source = picture + kWorkingPixelOffset;
  const size_t sourceStride = WorkingStride(w);
  const size_t rowBytes = 3 * static_cast<size_t>(tw);
  // The source rows that the next output row adds are fetched into the cache meanwhile: rows
  // far apart in memory, which the processor's own prefetching does not foresee.
  auto prefetchRows = [&](int from, int to) {
    for (int r = from; r < to; ++r) {
      const uint8_t* row = source + static_cast<size_t>(r) * sourceStride;
      for (size_t k = 0; k < sampleCount; k += 64) __builtin_prefetch(row + k);
    }
  };
  for (int y = 0; y < th; ++y) {
    const int count = downCount[y];
    if (y + 1 < th)
      prefetchRows(std::max(downFirst[y] + count, downFirst[y + 1]),
                   downFirst[y + 1] + downCount[y + 1]);
    for (int t = 0; t < count; ++t)
      rows[t] = source + static_cast<size_t>(downFirst[y] + t) * sourceStride;
    down(rows, downWeights + static_cast<size_t>(y) * layout.spanDown, count, samples, sampleCount);
    uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    across(samples, taps, row);
    std::memset(row + rowBytes, 0, stride - rowBytes);
  }
  return out;
}

}  // namespace lumio
