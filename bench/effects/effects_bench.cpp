// The show's effects at 1920 x 1080, per CPU route where they have several: one cross-fade
// step beside memcpy of the bytes it writes, in the same run; the blurred backdrop of a
// 4000 x 3000 photograph; one pan-and-zoom frame, by route, from the picture as prepared for
// the screen (2020 x 1136, about the size a view of 95 % needs) and from a whole photograph.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/cpu_features.h"
#include "noise_picture.h"
#include "pipeline/backdrop.h"
#include "pipeline/pan_zoom.h"
#include "present/blend.h"
#include "screen_copy.h"

namespace lumio {
namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;

// bytesPerPixel 2 is the 16-bit route: 24-bit frames in, 5-6-5 out.
void Blend(benchmark::State& state, int bytesPerPixel, CpuLevel level) {
  const ScopedCpuLevel cap(level);
  const int inBytes = bytesPerPixel == 2 ? 3 : bytesPerPixel;
  const ptrdiff_t stride = ptrdiff_t{kWidth} * inBytes;
  std::vector<uint8_t> old = NoisePicture(kWidth * inBytes / 3, kHeight);
  std::vector<uint8_t> next = old;
  std::reverse(next.begin(), next.end());
  std::vector<uint8_t> out(size_t{kWidth} * kHeight * bytesPerPixel);
  const FrameRows a{old.data(), stride}, b{next.data(), stride};
  const OutputRows o{out.data(), ptrdiff_t{kWidth} * bytesPerPixel};
  const Format16 rgb565 = AnalyseFormat16({0xF800, 0x07E0, 0x001F});
  int weight = 0;
  for (auto _ : state) {
    weight = (weight + 7) & 255;
    if (bytesPerPixel == 2) {
      BlendFramesTo16(a, b, o, rgb565, {0, 0, kWidth, kHeight}, weight);
    } else {
      BlendFrames(a, b, o, bytesPerPixel, {0, 0, kWidth, kHeight}, weight);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  CountScreenMegapixels(state);
}

void Backdrop(benchmark::State& state) {
  const std::vector<uint8_t> photo = NoisePicture(4000, 3000);
  BufferSlots slots;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeBackdrop(slots, photo.data(), kWidth, kHeight));
    benchmark::ClobberMemory();
  }
  CountScreenMegapixels(state);
}

// One frame in the middle of the interval, moved on every iteration so no two frames match.
void PanZoomFrame(benchmark::State& state, int sourceWidth, int sourceHeight, CpuLevel level) {
  const ScopedCpuLevel cap(level);
  const std::vector<uint8_t> picture = NoisePicture(sourceWidth, sourceHeight);
  const PictureHeader header(const_cast<uint8_t*>(picture.data()));
  const PixelRows source{header.RowFromTop(0), -static_cast<ptrdiff_t>(header.Stride()),
                         sourceWidth, sourceHeight};
  const PanZoomPlan plan = PlanPanZoom(sourceWidth, sourceHeight, kWidth, kHeight, 42);
  std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 3);
  std::vector<uint8_t> scratch(ViewResampleScratchBytes(kWidth));
  int64_t elapsed = 4000;
  for (auto _ : state) {
    elapsed = elapsed == 6000 ? 4000 : elapsed + 33;
    ResampleView(source, PanZoomViewAt(plan, elapsed, 10000),
                 {frame.data(), ptrdiff_t{kWidth} * 3, kWidth, kHeight}, scratch.data());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  CountScreenMegapixels(state);
}

BENCHMARK_CAPTURE(PanZoomFrame, Prepared_Plain, 2020, 1136, CpuLevel::Sse2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PanZoomFrame, Prepared_Avx2, 2020, 1136, CpuLevel::Avx2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PanZoomFrame, Photo4000_Avx2, 4000, 3000, CpuLevel::Avx2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Backdrop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Blend, Bgr24_Sse2, 3, CpuLevel::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Blend, Bgr24_Avx2, 3, CpuLevel::Avx2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Blend, Bgrx32_Avx2, 4, CpuLevel::Avx2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Blend, Rgb565_Sse2, 2, CpuLevel::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Blend, Rgb565_Avx2, 2, CpuLevel::Avx2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Copy, Memcpy24, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Copy, Memcpy32, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio

BENCHMARK_MAIN();
