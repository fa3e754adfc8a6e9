// What the benchmarks of whole 1920 x 1080 screens share: their megapixel rate, and memcpy of a
// screen's bytes at a depth, the baseline each route is read against in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace lumio {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

inline void CountScreenMegapixels(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kScreenWidth) * kScreenHeight / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

inline void Copy(benchmark::State& state, int bytesPerPixel) {
  const size_t bytes = size_t{kScreenWidth} * kScreenHeight * bytesPerPixel;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  CountScreenMegapixels(state);
}

}  // namespace lumio
