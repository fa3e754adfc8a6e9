// DecodePhotoCdBase by each route (the plain loop at the SSE2 level, the SSSE3 and AVX2
// kernels) in every rotation, on the Base image of a pack ImageMagick writes from a smooth
// picture (as photographs are) and on noise (as the fuzz target feeds it). Run with
// --benchmark_enable_random_interleaving=true, pinned to one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "base/slots.h"
#include "codecs/still/photo_cd.h"

namespace {

std::vector<uint8_t> ImageMagickBase() {
  const std::string pack = std::string(LUMIO_BUILD_DIR) + "/bench.pcd";
  const std::string command = "/usr/bin/convert -seed 5 -size 768x512 plasma:fractal " + pack;
  std::ifstream in;
  if (std::system(command.c_str()) == 0) in.open(pack, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < lumio::kPhotoCdMinFileSize) return {};
  return {bytes.begin() + lumio::kPhotoCdBaseOffset, bytes.begin() + lumio::kPhotoCdMinFileSize};
}

std::vector<uint8_t> NoiseBase() {
  std::vector<uint8_t> bytes(lumio::kPhotoCdBaseSize);
  std::mt19937 random(7);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// range(0): CPU level, range(1): rotation, range(2): 0 picture, 1 noise.
void Decode(benchmark::State& state) {
  static const std::vector<uint8_t> picture = ImageMagickBase();
  static const std::vector<uint8_t> noise = NoiseBase();
  const auto level = static_cast<lumio::CpuLevel>(state.range(0));
  const int rotation = static_cast<int>(state.range(1));
  const std::vector<uint8_t>& data = state.range(2) == 0 ? picture : noise;
  if (data.empty() || level > lumio::DetectedCpuFeatures().level) {
    state.SkipWithError("no ImageMagick pack or CPU level not available");
    return;
  }
  const lumio::ScopedCpuLevel cap(level);
  const bool quarterTurn = (rotation & 1) != 0;
  lumio::BufferSlots slots;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lumio::DecodePhotoCdBase(slots, data.data(), data.size(), rotation,
                                                      quarterTurn ? 512 : 768,
                                                      quarterTurn ? 768 : 512));
  }
  state.SetLabel(std::string(lumio::CpuLevelName(level)) + (state.range(2) ? " noise" : " picture"));
}

BENCHMARK(Decode)
    ->ArgNames({"level", "rotation", "noise"})
    ->ArgsProduct({{0, 1, 3}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
