// Decoding speed of the 12-megapixel pictures of bench_photos.h: our decoder, libjpeg-turbo
// through the TurboJPEG API (default, and with its nearest-neighbour chroma, which is what ours
// does) and stb_image. jpeg_compare gives the interleaved comparison on any set of files.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>
#include <turbojpeg.h>

#include <memory>
#include <string>
#include <vector>

#include "base/slots.h"
#include "bench_photos.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace {

const std::string kDir = LUMIO_BENCH_DIR;

// Each picture is made and loaded on first request, before the caller's timed loop. A request for
// a new name may move the cached entries, so a returned reference holds only until then; each
// benchmark asks once and is done with it before the next one starts.
const std::vector<uint8_t>& File(const std::string& name) {
  static std::vector<std::pair<std::string, std::vector<uint8_t>>> cache;
  for (const auto& [n, bytes] : cache) {
    if (n == name) return bytes;
  }
  cache.emplace_back(name, lumio::bench::ReadAll(lumio::bench::Photo(kDir, name)));
  return cache.back().second;
}

// The library multiplies the value by the iterations and divides by the time: 4000 x 3000 is 12
// megapixels, so 100 iterations in 2 s show as 600 MP/s.
void Report(benchmark::State& state, int width, int height) {
  state.counters["MP/s"] = benchmark::Counter(double(width) * height / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

void Lumio(benchmark::State& state, const char* name) {
  const std::vector<uint8_t>& data = File(name);
  lumio::BufferSlots slots;
  // One record serves the whole run; resetting it to its defaults is part of every timed
  // iteration.
  auto decoder = std::make_unique<lumio::JpegDecoder>();
  for (auto _ : state) {
    *decoder = lumio::JpegDecoder{};
    const int result = lumio::DecodeJpeg(*decoder, slots, data.data(), data.size(), nullptr, 54);
    if (result != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(decoder->picture);
  }
  // The size comes from the record as the last decode left it.
  Report(state, decoder->frameWidth, decoder->frameHeight);
}

void Turbo(benchmark::State& state, const char* name, int flags) {
  const std::vector<uint8_t>& data = File(name);
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  // Read once, untimed, only to size the output; tjDecompress2 parses the header again in every
  // iteration.
  tjDecompressHeader3(handle, data.data(), data.size(), &width, &height, &subsampling,
                      &colourspace);
  // Rounds the row up to a multiple of four bytes: a width of 4001 gives 12003, and so a pitch of
  // 12004.
  const int pitch = (3 * width + 3) & ~3;
  std::vector<uint8_t> out(size_t(pitch) * height);
  for (auto _ : state) {
    if (tjDecompress2(handle, data.data(), data.size(), out.data(), width, pitch, height, TJPF_BGR,
                      flags | TJFLAG_BOTTOMUP) != 0) {
      state.SkipWithError("decode failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  tjDestroy(handle);
  Report(state, width, height);
}

void Stb(benchmark::State& state, const char* name) {
  const std::vector<uint8_t>& data = File(name);
  int width = 0, height = 0, channels = 0;
  for (auto _ : state) {
    // stb_image allocates its result on every call, so its time includes that, and it writes RGB
    // from the top row down rather than bottom-up BGR. The final 3 asks for three channels
    // whatever the file holds.
    stbi_uc* pixels =
        stbi_load_from_memory(data.data(), int(data.size()), &width, &height, &channels, 3);
    if (pixels == nullptr) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  Report(state, width, height);
}

// Four benchmarks per picture. The label is pasted into names, so it must be a plain identifier,
// and the suffix keeps the two Turbo entries apart.
#define LUMIO_JPEG_BENCH(file, label)                                       \
  BENCHMARK_CAPTURE(Lumio, label, file)->Unit(benchmark::kMillisecond);     \
  BENCHMARK_CAPTURE(Turbo, label, file, 0)->Unit(benchmark::kMillisecond);  \
  BENCHMARK_CAPTURE(Turbo, label##_fastupsample, file, TJFLAG_FASTUPSAMPLE) \
      ->Unit(benchmark::kMillisecond);                                      \
  BENCHMARK_CAPTURE(Stb, label, file)->Unit(benchmark::kMillisecond);

// The file must be a name that Photo knows how to make, because File goes through it.
LUMIO_JPEG_BENCH("photo_420.jpg", baseline_420)
LUMIO_JPEG_BENCH("photo_420_prog.jpg", progressive_420)
LUMIO_JPEG_BENCH("photo_422.jpg", baseline_422)
LUMIO_JPEG_BENCH("photo_444.jpg", baseline_444)
LUMIO_JPEG_BENCH("photo_444_prog.jpg", progressive_444)
LUMIO_JPEG_BENCH("grain_420.jpg", baseline_420_grain)

}  // namespace

BENCHMARK_MAIN();
