// Conversion of a 1920 x 1080 working image into surface memory of the same size, per display
// depth, in megapixels per second beside memcpy of the same bytes in the same run: the
// picture's 24-bit rows (what the conversion reads) and the surface's rows (what it writes).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/picture.h"
#include "noise_picture.h"
#include "present/surface_conversion.h"
#include "screen_copy.h"

namespace lumio {
namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;

void Convert(benchmark::State& state, int depth, PixelMasks masks) {
  const std::vector<uint8_t> picture = NoisePicture(kWidth, kHeight);
  const int pitch = kWidth * depth / 8;
  std::vector<uint8_t> surface(static_cast<size_t>(pitch) * kHeight);
  const SurfaceMemory memory{surface.data(), pitch, kWidth, kHeight};
  const Format16 format = AnalyseFormat16(masks);
  for (auto _ : state) {
    ConvertPicture(picture.data(), 0, 0, memory, depth, format);
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
  CountScreenMegapixels(state);
}

BENCHMARK_CAPTURE(Convert, Rgb565, 16, PixelMasks{0xF800, 0x07E0, 0x001F})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Rgb555, 16, PixelMasks{0x7C00, 0x03E0, 0x001F})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Bits24, 24, PixelMasks{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Bits32, 32, PixelMasks{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Copy, Memcpy16BitSurface, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Copy, Memcpy24BitPicture, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Copy, Memcpy32BitSurface, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio

BENCHMARK_MAIN();
