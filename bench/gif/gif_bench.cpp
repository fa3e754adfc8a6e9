// ReadGif against giflib decoding the same picture to pixel indices in memory: giflib's
// DGifSlurp (the whole file, its usual use) and DGifGetLine into one reused buffer (its
// fastest use). Prints megapixels per second and the ratios to giflib.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "codecs/still/gif.h"

namespace {

// The file is read on the first call, which main makes before the benchmarks run, so no timed loop
// includes the disk. A file that cannot be opened gives an empty vector.
const std::vector<uint8_t>& Picture() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(GIF_BENCH_PICTURE, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// A cursor over bytes owned elsewhere; pos never passes the size, because ReadFromMemory clamps
// every step.
struct MemoryInput {
  const std::vector<uint8_t>* bytes;
  size_t pos;
};

// giflib's read callback. Near the end it hands over what is left: asked for 255 bytes with 10
// remaining, it copies and returns 10, then 0 from there on, which giflib takes as a failed read.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int n) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  const size_t left = in->bytes->size() - in->pos;
  const size_t take = static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left;
  std::memcpy(out, in->bytes->data() + in->pos, take);
  in->pos += take;
  return static_cast<int>(take);
}

// Counting pixels as items makes items_per_second a pixel rate, which RateReporter picks up. A
// width or height left at 0 gives a rate of 0, and main then prints no ratio.
void SetPixels(benchmark::State& state, int width, int height) {
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(width) * height);
}

void BM_ReadGif(benchmark::State& state) {
  const std::vector<uint8_t>& file = Picture();
  // Kept across the iterations, unlike the giflib handles below, which are opened and closed in
  // each one.
  lumio::BufferSlots slots;
  int count = 0, width = 0, height = 0;
  for (auto _ : state) {
    const int result = lumio::ReadGif(slots, file.data(), file.size(), 1, count, width, height);
    if (result != lumio::kGifOk) state.SkipWithError("ReadGif failed");
    benchmark::DoNotOptimize(slots.GetSlot(lumio::SlotId::Picture, 0));
  }
  SetPixels(state, width, height);
}

void BM_GiflibSlurp(benchmark::State& state) {
  int width = 0, height = 0;
  for (auto _ : state) {
    // Every pass needs a new cursor, since the previous one was moved through the file and a
    // giflib handle reads its input only once.
    MemoryInput in{&Picture(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, ReadFromMemory, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) state.SkipWithError("DGifSlurp failed");
    // Counts the logical screen, while BM_GiflibGetLine counts the first image's rectangle; the
    // two agree only when that image fills the screen. The sizes are read before DGifCloseFile
    // frees the handle.
    width = gif->SWidth;
    height = gif->SHeight;
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
  SetPixels(state, width, height);
}

void BM_GiflibGetLine(benchmark::State& state) {
  // Lives outside the loop, so after the first pass the resize finds the room already there and
  // allocates nothing.
  std::vector<GifPixelType> raster;
  int width = 0, height = 0;
  for (auto _ : state) {
    MemoryInput in{&Picture(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, ReadFromMemory, &error);
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    bool done = false;
    // Walks the records up to the first image and stops there; the terminator or any other record
    // also ends the walk.
    while (!done && DGifGetRecordType(gif, &record) == GIF_OK) {
      if (record == IMAGE_DESC_RECORD_TYPE) {
        DGifGetImageDesc(gif);
        width = gif->Image.Width;
        height = gif->Image.Height;
        raster.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
          DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * width, width);
        }
        done = true;
      } else if (record == EXTENSION_RECORD_TYPE) {
        int code = 0;
        GifByteType* block = nullptr;
        // An extension is a chain of sub-blocks ending in a null block. The chain must be read to
        // its end, or the next record type would be read from the middle of it.
        DGifGetExtension(gif, &code, &block);
        while (block != nullptr) DGifGetExtensionNext(gif, &block);
      } else {
        done = true;
      }
    }
    benchmark::DoNotOptimize(raster.data());
    DGifCloseFile(gif, &error);
  }
  SetPixels(state, width, height);
}

// main looks the rates up by these function names, so a renamed benchmark loses its ratio line
// unless main changes too.
BENCHMARK(BM_ReadGif);
BENCHMARK(BM_GiflibSlurp);
BENCHMARK(BM_GiflibGetLine);

// Keeps each run's pixel rate so the ratios can be printed after the table.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the median stands for the benchmark.
      if (!run.aggregate_name.empty() && run.aggregate_name != "median") continue;
      const auto it = run.counters.find("items_per_second");
      // Single runs have no aggregate name and are stored as well; the median is reported after
      // them and overwrites their value.
      if (it != run.counters.end()) rates[run.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (Picture().empty()) {
    std::fprintf(stderr, "missing %s\n", GIF_BENCH_PICTURE);
    return 1;
  }
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.rates["BM_ReadGif"];
  for (const char* name : {"BM_GiflibSlurp", "BM_GiflibGetLine"}) {
    // A benchmark filtered out on the command line has no entry; operator[] then yields 0 and the
    // test below skips the line.
    const double theirs = reporter.rates[name];
    if (ours > 0 && theirs > 0) {
      std::printf("ReadGif %.1f MP/s, %s %.1f MP/s, ratio %.2f\n", ours / 1e6, name,
                  theirs / 1e6, ours / theirs);
    }
  }
  return 0;
}
