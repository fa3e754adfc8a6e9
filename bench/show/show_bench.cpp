// Where a tick's time goes between "file chosen" and "picture to show ready" for a
// 12-megapixel JPEG on a 1920 x 1080 display: loading the file, decoding it, trimming, the
// conversion to a working image and the zoom selection, then the whole chain through the
// display driver. libjpeg-turbo decodes the same file in the same run for scale.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "base/whole_file.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "pipeline/trim.h"
#include "pipeline/working_image.h"
#include "pipeline/zoom.h"
#include "shell/display_drivers.h"
#include "shell/next_picture.h"

namespace lumio {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// A context whose current file is the photo, on a 1920 x 1080 display, shrinking on.
std::unique_ptr<SaverContext> PhotoContext() {
  auto ctx = std::make_unique<SaverContext>(NativePlatform());
  ctx->walk.currentFile = LUMIO_BENCH_PHOTO;
  ctx->outputs.front().area = OutputArea{kScreenWidth, kScreenHeight, Rect{}};
  ctx->settings.shrink = 1;
  return ctx;
}

std::span<uint8_t> LoadPhoto(SaverContext& ctx) {
  return *LoadWholeFile(ctx.platform, ctx.slots, ctx.walk.currentFile);
}

uint8_t* DecodePhoto(SaverContext& ctx, std::span<uint8_t> bytes) {
  ctx.dispatch.jpeg = JpegDecoder{};
  if (DecodeJpeg(ctx.dispatch.jpeg, ctx.slots, bytes.data(), bytes.size(), nullptr, 54) != 0) {
    return nullptr;
  }
  return ctx.dispatch.jpeg.picture;
}

void BM_Load(benchmark::State& state) {
  auto ctx = PhotoContext();
  for (auto _ : state) benchmark::DoNotOptimize(LoadPhoto(*ctx).data());
}

void BM_Decode(benchmark::State& state) {
  auto ctx = PhotoContext();
  const std::span<uint8_t> bytes = LoadPhoto(*ctx);
  for (auto _ : state) {
    if (!DecodePhoto(*ctx, bytes)) state.SkipWithError("the photo did not decode");
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(12.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeLibjpegTurbo(benchmark::State& state) {
  auto ctx = PhotoContext();
  const std::span<uint8_t> bytes = LoadPhoto(*ctx);
  tjhandle handle = tjInitDecompress();
  std::vector<uint8_t> pixels(4000u * 3000u * 3u);
  for (auto _ : state) {
    if (tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()),
                      pixels.data(), 4000, 0, 3000, TJPF_BGR, TJFLAG_BOTTOMUP) != 0) {
      state.SkipWithError(tjGetErrorStr2(handle));
    }
  }
  tjDestroy(handle);
  state.counters["Mpixel/s"] =
      benchmark::Counter(12.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Trimming scans the whole photo for content; a photo has no uniform border to crop, so every
// iteration does the same work.
void BM_Trim(benchmark::State& state) {
  auto ctx = PhotoContext();
  uint8_t* picture = DecodePhoto(*ctx, LoadPhoto(*ctx));
  for (auto _ : state) benchmark::DoNotOptimize(TrimBorders(picture, 8));
}

// JPEG output is already a working image: the conversion hands it back unchanged.
void BM_Conversion(benchmark::State& state) {
  auto ctx = PhotoContext();
  uint8_t* picture = DecodePhoto(*ctx, LoadPhoto(*ctx));
  for (auto _ : state) benchmark::DoNotOptimize(MakeWorkingImage(ctx->slots, picture));
}

// With "shrink" on, the 4000 x 3000 photo is resampled to 1440 x 1080.
void BM_Zoom(benchmark::State& state) {
  auto ctx = PhotoContext();
  uint8_t* picture = DecodePhoto(*ctx, LoadPhoto(*ctx));
  std::string caption;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        SelectZoom(ctx->slots, picture, kScreenWidth, kScreenHeight, 1, 0, 1, caption));
  }
  state.SetLabel(caption);
}

// The whole chain as the JPEG display driver runs it, trimming on.
void BM_FileToPictureToShow(benchmark::State& state) {
  auto ctx = PhotoContext();
  ctx->settings.trim = 1;
  std::string caption;
  for (auto _ : state) {
    const DecodedPicture decoded = DecodePictureOfFile(*ctx, PictureFormat::Jpeg, 1);
    uint8_t* working = PrepareWorkingImage(*ctx, decoded);
    benchmark::DoNotOptimize(
        SelectZoom(ctx->slots, working, kScreenWidth, kScreenHeight, 1, 0, 1, caption));
  }
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibjpegTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileToPictureToShow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio

BENCHMARK_MAIN();
