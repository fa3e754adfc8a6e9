// LZW-compressed 2000 x 2000 RGB TIFF, written by libtiff at start-up, decoded from memory by
// LoadTiff (the whole bottom-up blue-green-red working picture), by our strip decoder alone
// into one buffer, and by libtiff (TIFFReadEncodedStrip into one buffer). Prints megapixels
// per second for each and the ratios to libtiff.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/slots.h"
#include "codecs/still/tiff.h"
#include "codecs/still/tiff_rows.h"

namespace {

constexpr uint32_t kSide = 2000;
constexpr double kPixels = double{kSide} * kSide;

// Memory file for libtiff's client procedures.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  // May stand past the end of bytes after a seek: a read there returns nothing, a write there
  // grows the file.
  toff_t pos = 0;
};

// Returns a short count at the end instead of failing: with 100 bytes and pos at 90, a request for
// 20 copies 10 and leaves pos at 100.
tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  const toff_t left = f->pos < f->bytes.size() ? f->bytes.size() - f->pos : 0;
  const auto take = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
  std::memcpy(buf, f->bytes.data() + f->pos, take);
  f->pos += take;
  return static_cast<tsize_t>(take);
}
// Writes may land inside the existing bytes, as when libtiff goes back to patch an offset, so the
// vector grows only when the end is passed; resize fills any gap left by a seek with zeros.
tsize_t WriteProc(thandle_t h, tdata_t buf, tsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->bytes.size() < f->pos + n) f->bytes.resize(f->pos + n);
  std::memcpy(f->bytes.data() + f->pos, buf, static_cast<size_t>(n));
  f->pos += n;
  return n;
}
// toff_t is unsigned, so a negative offset arrives as a huge value and the addition wraps round to
// the intended position.
toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->bytes.size();
  f->pos = base + off;
  return f->pos;
}
// The bytes belong to the caller's MemoryFile, so closing releases nothing and they can still be
// used after TIFFClose.
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
// Returning 0 says the file can't be mapped, which sends libtiff's reads through ReadProc.
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

// The handle keeps the address of f, so f must stay in place until TIFFClose.
TIFF* OpenMemory(MemoryFile& f, const char* mode) {
  return TIFFClientOpen("memory", mode, &f, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                        MapProc, UnmapProc);
}

// The LZW file of one of two pictures: 0 is photograph-like, gradients with two bits of noise
// (LZW keeps 88 % of the size, as with many photographs); 1 is the same gradients without the
// noise (long strings, as in drawings and screen shots).
std::vector<uint8_t> MakeLzwFile(int picture) {
  std::vector<uint8_t> rgb(size_t{kSide} * kSide * 3);
  uint32_t seed = 12345;
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      // A fixed seed and wrapping 32-bit arithmetic give the same file in every run. The noise
      // comes from bits 16 and 17 because the lowest bits of such a generator repeat after a few
      // steps.
      seed = seed * 1103515245 + 12345;
      const uint32_t noise = picture == 0 ? (seed >> 16) & 3 : 0;
      uint8_t* p = &rgb[(size_t{y} * kSide + x) * 3];
      // The largest value is 1999 / 8 + 3 = 252, so the gradient never wraps to 0 and makes no
      // sudden edge.
      p[0] = static_cast<uint8_t>((x / 8 + noise) & 0xFF);
      p[1] = static_cast<uint8_t>((y / 8 + noise) & 0xFF);
      p[2] = static_cast<uint8_t>(((x + y) / 16) & 0xFF);
    }
  }
  MemoryFile f;
  TIFF* t = OpenMemory(f, "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // The default depends on the bytes in a row, so width, depth and samples per pixel have to be
  // set first.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  for (uint32_t y = 0; y < kSide; ++y) TIFFWriteScanline(t, &rgb[size_t{y} * kSide * 3], y, 0);
  // Closing flushes the last strip and writes the directory; f.bytes is a complete file only from
  // here on.
  TIFFClose(t);
  std::printf("LZW file %d: %zu bytes (raw %zu)\n", picture, f.bytes.size(), rgb.size());
  return f.bytes;
}

const std::vector<uint8_t>& LzwFile(int picture) {
  // Both files are built on the first call, which the benchmarks make before their timed loops.
  // The reference returned stays valid until the program exits.
  static const std::vector<uint8_t> files[2] = {MakeLzwFile(0), MakeLzwFile(1)};
  return files[picture];
}

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(kPixels / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

void BM_LumioLoadTiff(benchmark::State& state) {
  const auto& file = LzwFile(static_cast<int>(state.range(0)));
  lumio::BufferSlots slots;
  for (auto _ : state) {
    const int result = lumio::LoadTiff(slots, file.data(), file.size());
    if (result != lumio::kTiffDecoded) state.SkipWithError("LoadTiff failed");
    benchmark::DoNotOptimize(slots.GetSlot(lumio::SlotId::Picture, 0));
  }
  SetRate(state);
}

// Strip places read by libtiff once, outside the timed loop.
struct StripPlaces {
  std::vector<uint64_t> offsets;
  std::vector<uint64_t> sizes;
};
StripPlaces LocateStrips(const std::vector<uint8_t>& file) {
  MemoryFile f{file, 0};
  TIFF* t = OpenMemory(f, "rm");
  StripPlaces places;
  uint64_t* offsets = nullptr;
  uint64_t* sizes = nullptr;
  // These arrays belong to the TIFF handle, so they are copied before TIFFClose frees them.
  TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets);
  TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &sizes);
  places.offsets.assign(offsets, offsets + TIFFNumberOfStrips(t));
  places.sizes.assign(sizes, sizes + TIFFNumberOfStrips(t));
  TIFFClose(t);
  return places;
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
  MemoryFile f{LzwFile(static_cast<int>(state.range(0))), 0};
  std::vector<uint8_t> out(size_t{kSide} * kSide * 3);
  TIFFSetWarningHandler(nullptr);
  for (auto _ : state) {
    // A new handle reads the header from the current position, which the previous iteration left
    // elsewhere.
    f.pos = 0;
    // Opening and closing are timed too, so this figure includes parsing the directory, which
    // BM_LumioLzwStrips does beforehand.
    TIFF* t = OpenMemory(f, "rm");
    const tstrip_t strips = TIFFNumberOfStrips(t);
    const tmsize_t stripSize = TIFFStripSize(t);
    for (tstrip_t s = 0; s < strips; ++s) {
      // Strips before the last decode to exactly stripSize bytes, so strip s begins at s *
      // stripSize; -1 asks for the whole strip.
      TIFFReadEncodedStrip(t, s, out.data() + static_cast<size_t>(s) * static_cast<size_t>(stripSize), -1);
    }
    TIFFClose(t);
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state);
}

// The argument picks the picture and becomes the "/0" or "/1" in the name that main looks up.
BENCHMARK(BM_LumioLoadTiff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LumioLzwStrips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffReadEncodedStrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
  for (const char* picture : {"0", "1"}) {
    const double libtiff = reporter.seconds[std::string("BM_LibtiffReadEncodedStrip/") + picture];
    for (const char* ours : {"BM_LumioLoadTiff", "BM_LumioLzwStrips"}) {
      const double seconds = reporter.seconds[std::string(ours) + "/" + picture];
      // A benchmark left out by a filter reads as 0 from the map, and its ratio is not printed.
      // Otherwise 30 for libtiff against 20 here prints 1.50x.
      if (seconds > 0 && libtiff > 0) {
        std::printf("picture %s: %s is %.2fx the speed of libtiff (CPU time)\n", picture,
                    ours + 3, libtiff / seconds);
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
