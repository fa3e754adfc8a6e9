// 2000 x 2000 RGB TIFF files, written by libtiff at start-up: LZW, LZW with the horizontal
// predictor, Deflate with it and Deflate without. Decoded from memory by LoadTiff (the whole
// bottom-up blue-green-red working picture), by our LZW strip decoder alone into one buffer
// (plain LZW), and by libtiff (TIFFReadEncodedStrip into one buffer, the predictor undone).
// Prints megapixels per second for each and the ratios to libtiff.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/slots.h"
#include "codecs/still/tiff.h"
#include "codecs/still/tiff_rows.h"
#include "tiff_bench_files.h"

namespace {

using namespace lumio::bench;

const std::vector<uint8_t>& File(int picture, int coding) {
  static std::vector<uint8_t> files[2][kCodingCount];
  std::vector<uint8_t>& file = files[picture][coding];
  if (file.empty()) file = MakeFile(picture, kCodings[coding]);
  return file;
}
const std::vector<uint8_t>& File(const benchmark::State& state) {
  return File(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
const std::vector<uint8_t>& LzwFile(int picture) { return File(picture, 0); }

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(kPixels / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

void BM_LumioLoadTiff(benchmark::State& state) {
  const auto& file = File(state);
  lumio::BufferSlots slots;
  for (auto _ : state) {
    const int result = lumio::LoadTiff(slots, file.data(), file.size());
    if (result != lumio::kTiffDecoded) state.SkipWithError("LoadTiff failed");
    benchmark::DoNotOptimize(slots.GetSlot(lumio::SlotId::Picture, 0));
  }
  SetRate(state);
}

void BM_LumioLzwStrips(benchmark::State& state) {
  const auto& file = LzwFile(static_cast<int>(state.range(0)));
  const StripPlaces places = LocateStrips(file);
  std::vector<uint8_t> out(size_t{kSide} * kSide * 3);
  for (auto _ : state) {
    // One writer is shared by all strips of an iteration, since no row number is passed with a
    // strip; a new one starts each iteration at the top of the buffer.
    lumio::TiffRowWriter rows(out.data(), kSide * 3, kSide * 3, kSide);
    for (size_t s = 0; s < places.offsets.size() && !rows.Full(); ++s) {
      lumio::DecodeLzwStrip(file.data() + places.offsets[s], places.sizes[s], rows);
    }
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state);
}

void BM_LibtiffReadEncodedStrip(benchmark::State& state) {
  MemoryFile f{File(state), 0};
  std::vector<uint8_t> out(size_t{kSide} * kSide * 3);
  TIFFSetWarningHandler(nullptr);
  for (auto _ : state) {
    f.pos = 0;
    TIFF* t = OpenMemory(f, "rm");
    const tstrip_t strips = TIFFNumberOfStrips(t);
    const tmsize_t stripSize = TIFFStripSize(t);
    for (tstrip_t s = 0; s < strips; ++s) {
      TIFFReadEncodedStrip(t, s, out.data() + static_cast<size_t>(s) * static_cast<size_t>(stripSize), -1);
    }
    TIFFClose(t);
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state);
}

// zlib alone on the Deflate files: each strip inflated into one buffer in a single call, no
// predictor, no byte order turned: the floor for a decoder built on zlib (libtiff itself uses
// libdeflate where it is installed, as on Debian).
void BM_ZlibInflateStrips(benchmark::State& state) {
  const auto& file = File(state);
  const StripPlaces places = LocateStrips(file);
  std::vector<uint8_t> out(size_t{kSide} * kSide * 3);
  for (auto _ : state) {
    size_t at = 0;
    for (size_t s = 0; s < places.offsets.size(); ++s) {
      uLongf size = static_cast<uLongf>(out.size() - at);
      uncompress(out.data() + at, &size, file.data() + places.offsets[s],
                 static_cast<uLong>(places.sizes[s]));
      at += size;
    }
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state);
}

// Arguments: picture, coding.
void AllFiles(benchmark::internal::Benchmark* b) {
  for (int coding = 0; coding < kCodingCount; ++coding) {
    for (int picture = 0; picture < 2; ++picture) b->Args({picture, coding});
  }
}

BENCHMARK(BM_LumioLoadTiff)->Apply(AllFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LumioLzwStrips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffReadEncodedStrip)->Apply(AllFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateStrips)->Args({0, 2})->Args({1, 2})->Args({0, 3})->Args({1, 3})
    ->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration (the median when repeated) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      const bool repeated = run.repetitions > 1;
      // With repetitions only the median row is kept; a single run has no median, so its iteration
      // row is taken.
      if (repeated ? run.aggregate_name == "median" : run.run_type == Run::RT_Iteration) {
        // The key is built from function name and argument alone, such as "BM_LumioLoadTiff/0", so
        // suffixes for repetitions or other options don't break the lookup.
        seconds[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Values are in each benchmark's own time unit, milliseconds for all three, which cancels out in
  // the ratio.
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int coding = 0; coding < kCodingCount; ++coding) {
    for (int picture = 0; picture < 2; ++picture) {
      const std::string args = std::to_string(picture) + "/" + std::to_string(coding);
      const double libtiff = reporter.seconds["BM_LibtiffReadEncodedStrip/" + args];
      const std::pair<const char*, std::string> ours[] = {
          {"LumioLoadTiff", "BM_LumioLoadTiff/" + args},
          {"LumioLzwStrips", coding == 0 ? "BM_LumioLzwStrips/" + std::to_string(picture) : ""},
          {"zlib alone", coding >= 2 ? "BM_ZlibInflateStrips/" + args : ""}};
      for (const auto& [name, key] : ours) {
        const double seconds = key.empty() ? 0 : reporter.seconds[key];
        if (seconds > 0 && libtiff > 0) {
          std::printf("%s, picture %d: %s is %.2fx the speed of libtiff (CPU time)\n",
                      kCodings[coding].name, picture, name, libtiff / seconds);
        }
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
