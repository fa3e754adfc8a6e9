// Scaler throughput in output megapixels per second, beside memcpy of the same output bytes in
// the same run: "MP/s" for every benchmark, so the ratios read straight off the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "noise_picture.h"
#include "pipeline/bilinear_rows.h"
#include "pipeline/orientation.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

void CountMegapixels(benchmark::State& state, int width, int height) {
  state.counters["MP/s"] = benchmark::Counter(double(width) * height / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// Source size whose enlargement by p/q is close to the target without exceeding it.
int SourceFor(int target, ZoomRatio ratio) {
  return static_cast<int>(int64_t{target - 1} * ratio.denominator / ratio.numerator + 1);
}

void Enlarge(benchmark::State& state, ZoomRatio ratio, int targetWidth, int targetHeight) {
  const int w = SourceFor(targetWidth, ratio), h = SourceFor(targetHeight, ratio);
  const int ow = static_cast<int>(EnlargedSize(w, ratio));
  const int oh = static_cast<int>(EnlargedSize(h, ratio));
  std::vector<uint8_t> source = NoisePicture(w, h);
  BufferSlots slots;
  for (auto _ : state) {
    uint8_t* out = EnlargeByRatio(slots, source.data(), w, h, ratio, ow, oh);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, ow, oh);
}

void Resample(benchmark::State& state, int w, int h, int tw, int th) {
  std::vector<uint8_t> source = NoisePicture(w, h);
  BufferSlots slots;
  for (auto _ : state) {
    uint8_t* out = ResampleBilinear(slots, source.data(), w, h, tw, th);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, tw, th);
}

void Smooth(benchmark::State& state, int w, int h, int tw, int th) {
  std::vector<uint8_t> source = NoisePicture(w, h);
  BufferSlots slots;
  for (auto _ : state) {
    uint8_t* out = ResampleSmooth(slots, source.data(), w, h, tw, th);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, tw, th);
}

// The resampler's AVX2 route, which processors without AVX-512 take.
void ResampleAvx2(benchmark::State& state, int w, int h, int tw, int th) {
  const ScopedCpuLevel cap(CpuLevel::Avx2);
  Resample(state, w, h, tw, th);
}

// The resampler's vertical step alone at one CPU level, for a 1280 x 720 source: every output
// row blends two rows of horizontal sums (noise below 255 nx) into the rows of a picture.
void Vertical(benchmark::State& state, CpuLevel level, int width, int height) {
  const ScopedCpuLevel cap(level);
  const uint32_t nx = static_cast<uint32_t>(width - 1), ny = static_cast<uint32_t>(height - 1);
  const size_t n = 3 * static_cast<size_t>(width), stride = RowStride(width, 24);
  // Both rows in one buffer from a 64-byte boundary, as the resampler's scratch holds them.
  const size_t rowEntries = (n + 15) / 16 * 16;
  std::vector<uint32_t> rows(2 * rowEntries + 16);
  uint32_t* lower = rows.data() + (64 - reinterpret_cast<uintptr_t>(rows.data()) % 64) % 64 / 4;
  uint32_t* upper = lower + rowEntries;
  uint32_t noise = 1;
  for (size_t k = 0; k < n; ++k) {
    lower[k] = (noise = noise * 1664525 + 1013904223) % (255 * nx + 1);
    upper[k] = (noise = noise * 1664525 + 1013904223) % (255 * nx + 1);
  }
  const Reciprocal r = ReciprocalOf(uint64_t{nx} * ny);
  const BlendDivideRow blend = BlendDivideRowFor(ActiveCpuLevel(), r.shift);
  std::vector<uint8_t> picture(54 + stride * static_cast<size_t>(height));
  const bool streaming = picture.size() >= (size_t{8} << 20);  // as the resampler decides
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      const auto weight = static_cast<uint32_t>(uint64_t{719} * static_cast<uint64_t>(y) % ny);
      blend(lower, upper, BlendDivide{ny - weight, weight, r.multiplier, r.shift, streaming},
            picture.data() + 54 + stride * static_cast<size_t>(y), n);
    }
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, width, height);
}

// Turning a picture upright into a width x height picture, at a CPU level (the plain block
// copy below SSSE3).
void Turn(benchmark::State& state, int orientation, CpuLevel level, int width, int height) {
  const ScopedCpuLevel cap(level);
  const bool swap = orientation >= 5;
  const int w = swap ? height : width, h = swap ? width : height;
  std::vector<uint8_t> source = NoisePicture(w, h);
  BufferSlots slots;
  for (auto _ : state) {
    uint8_t* out = TurnUpright(slots, source.data(), orientation);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, width, height);
}

void Memcpy(benchmark::State& state, int width, int height) {
  const size_t bytes = static_cast<size_t>(RowStride(width, 24)) * height;
  std::vector<uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  CountMegapixels(state, width, height);
}

// Memcpy, the twelve ratios and the resampler at each screen size.
const bool kRegistered = [] {
  constexpr ZoomRatio kRatios[] = {{5, 1}, {9, 2}, {4, 1},  {7, 2}, {3, 1}, {11, 4},
                                   {5, 2}, {9, 4}, {2, 1},  {7, 4}, {3, 2}, {5, 4}};
  for (const auto& [w, h] : {std::pair{1920, 1080}, {3840, 2160}}) {
    char name[64];
    std::snprintf(name, sizeof name, "Memcpy/%dx%d", w, h);
    benchmark::RegisterBenchmark(name, Memcpy, w, h);
    for (const ZoomRatio r : kRatios) {
      if (r.denominator > 1) {
        std::snprintf(name, sizeof name, "Enlarge/x%d_%d_%dx%d", r.numerator, r.denominator, w, h);
      } else {
        std::snprintf(name, sizeof name, "Enlarge/x%d_%dx%d", r.numerator, w, h);
      }
      benchmark::RegisterBenchmark(name, Enlarge, r, w, h);
    }
    for (const int orientation : {2, 3, 4, 6, 8}) {
      std::snprintf(name, sizeof name, "Turn/o%d_%dx%d", orientation, w, h);
      benchmark::RegisterBenchmark(name, Turn, orientation, kTopCpuLevel, w, h);
    }
    std::snprintf(name, sizeof name, "Turn/o6_plain_%dx%d", w, h);
    benchmark::RegisterBenchmark(name, Turn, 6, CpuLevel::Sse2, w, h);
    std::snprintf(name, sizeof name, "Resample/up_1280x720_to_%dx%d", w, h);
    benchmark::RegisterBenchmark(name, Resample, 1280, 720, w, h);
    if (DetectedCpuFeatures().level > CpuLevel::Avx2) {
      std::snprintf(name, sizeof name, "ResampleAvx2/up_1280x720_to_%dx%d", w, h);
      benchmark::RegisterBenchmark(name, ResampleAvx2, 1280, 720, w, h);
    }
    const std::pair<CpuLevel, const char*> kVerticalRoutes[] = {
        {CpuLevel::Avx2, "AVX2"}, {CpuLevel::Avx512, "AVX512"}, {CpuLevel::Avx512Vbmi, "VBMI"}};
    for (const auto& [level, label] : kVerticalRoutes) {
      if (level > DetectedCpuFeatures().level) continue;
      std::snprintf(name, sizeof name, "Vertical/%s_%dx%d", label, w, h);
      benchmark::RegisterBenchmark(name, Vertical, level, w, h);
    }
  }
  benchmark::RegisterBenchmark("Resample/down_4000x3000_to_1440x1080", Resample, 4000, 3000,
                               1440, 1080);
  benchmark::RegisterBenchmark("Smooth/down_4000x3000_to_1440x1080", Smooth, 4000, 3000, 1440,
                               1080);
  return true;
}();

}  // namespace
}  // namespace lumio

BENCHMARK_MAIN();
