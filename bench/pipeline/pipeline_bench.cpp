// Scaler throughput in output megapixels per second, beside memcpy of the same output bytes in
// the same run: "MP/s" for every benchmark, so the ratios read straight off the table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/picture.h"
#include "noise_picture.h"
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

BENCHMARK_CAPTURE(Memcpy, 1920x1080, 1920, 1080);
BENCHMARK_CAPTURE(Enlarge, x2_1920x1080, ZoomRatio{2, 1}, 1920, 1080);
BENCHMARK_CAPTURE(Enlarge, x5_4_1920x1080, ZoomRatio{5, 4}, 1920, 1080);
BENCHMARK_CAPTURE(Enlarge, x9_2_1920x1080, ZoomRatio{9, 2}, 1920, 1080);
BENCHMARK_CAPTURE(Resample, up_1280x720_to_1920x1080, 1280, 720, 1920, 1080);
BENCHMARK_CAPTURE(Resample, down_4000x3000_to_1440x1080, 4000, 3000, 1440, 1080);
BENCHMARK_CAPTURE(Memcpy, 3840x2160, 3840, 2160);
BENCHMARK_CAPTURE(Enlarge, x2_3840x2160, ZoomRatio{2, 1}, 3840, 2160);
BENCHMARK_CAPTURE(Enlarge, x5_4_3840x2160, ZoomRatio{5, 4}, 3840, 2160);
BENCHMARK_CAPTURE(Enlarge, x9_2_3840x2160, ZoomRatio{9, 2}, 3840, 2160);
BENCHMARK_CAPTURE(Resample, up_1280x720_to_3840x2160, 1280, 720, 3840, 2160);

}  // namespace
}  // namespace lumio

BENCHMARK_MAIN();
