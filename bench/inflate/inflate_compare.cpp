// Our inflater against zlib's inflate (and libdeflate's whole-buffer decompressor, where it is
// installed) on the same zlib streams, in one run: the IDAT streams of
// PNG files given on the command line, the Deflate strips of the TIFF benchmark's files, and
// generic data compressed by zlib at levels 1, 6 and 9. Each stream set is inflated whole into
// one buffer by both, outputs checked equal first; PNG streams also through our streaming
// interface chunk by chunk into 64 KiB batches, as the PNG decoder reads them. Prints the
// median time of each, the ratios to zlib's and libdeflate's and their geometric means.
//   bench/png/bench_pngs.sh >/dev/null   # makes build/bench-png
//   taskset -c 3 build/native/bench/inflate/inflate_compare --benchmark_repetitions=9
//     --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1
//     --benchmark_report_aggregates_only=true $(bench/png/bench_pngs.sh)
#include <benchmark/benchmark.h>
#include <zlib.h>
#if LUMIO_BENCH_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../tiff/tiff_bench_files.h"
#include "base/inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One zlib stream with the exact size it inflates to. The decoders get rawSize as their output
// capacity, so it has to be right before anything is timed.
struct Stream {
  Bytes data;
  size_t rawSize = 0;
};

// One benchmark input: zlib streams inflated one after the other into one output buffer; for
// PNG, also the IDAT payloads of its one stream.
struct Input {
  std::string name;
  std::vector<Stream> streams;
  // Stays empty for TIFF and generic inputs, and that emptiness is what keeps them out of the
  // streaming check and the streaming benchmark.
  std::vector<Bytes> chunks;
  // The sum of the streams' rawSize. It sizes the output buffers and is the byte count credited to
  // each benchmark iteration.
  size_t rawTotal = 0;
};

// Most significant byte first, as PNG stores its chunk lengths: 00 00 01 02 gives 258.
uint32_t LoadBe32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A file that can't be opened gives an empty vector, not an error, so callers see it as having no
// data.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The IDAT payloads, and the raw size zlib finds in their stream.
bool PngInput(const std::string& path, Input& input) {
  const Bytes file = ReadFile(path);
  Stream stream;
  // Starts behind the 8-byte PNG signature. Each chunk has 12 bytes around its payload: length,
  // type and CRC, four each. A chunk at 8 with a 10-byte payload is therefore followed by one at
  // 30.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = LoadBe32(&file[at]);
    // The loop condition guarantees at + 12 <= file.size(), so this subtraction can't wrap. A
    // length running past the end of the file stops the walk, keeping the payloads found so far.
    if (length > file.size() - at - 12) break;
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) {
      const auto* payload = &file[at + 8];
      stream.data.insert(stream.data.end(), payload, payload + length);
      input.chunks.emplace_back(payload, payload + length);
    }
    at += 12 + length;
  }
  z_stream z{};
  inflateInit(&z);
  // Scratch that every pass overwrites: only the number of bytes matters here, not their values.
  Bytes out(1 << 20);
  z.next_in = stream.data.data();
  z.avail_in = static_cast<uInt>(stream.data.size());
  int result = Z_OK;
  // A truncated stream can't loop for ever: once inflate has no input left and makes no progress
  // it returns Z_BUF_ERROR, which ends the loop.
  while (result == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    result = inflate(&z, Z_NO_FLUSH);
  }
  stream.rawSize = z.total_out;
  inflateEnd(&z);
  // Z_STREAM_END comes only after the last block and a matching Adler-32, so a file without IDAT
  // data or with a cut-off stream is refused.
  if (result != Z_STREAM_END) return false;
  // For a path without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
  // whole name. The part before the first slash of an input's name is the group main averages by.
  input.name = "png/" + path.substr(path.find_last_of('/') + 1);
  input.rawTotal = stream.rawSize;
  input.streams.push_back(std::move(stream));
  return true;
}

Input TiffInput(int picture, int coding) {
  using namespace lumio::bench;
  const Bytes file = MakeFile(picture, kCodings[coding]);
  const StripPlaces places = LocateStrips(file);
  Input input;
  input.name = std::string("tiff/") + kCodings[coding].name + "/" + std::to_string(picture);
  // The raw size of a strip isn't known before it is inflated, so each one gets room for all that
  // is left of the picture at three bytes per pixel.
  size_t left = size_t{kSide} * kSide * 3;
  for (size_t s = 0; s < places.offsets.size(); ++s) {
    Stream stream;
    stream.data.assign(file.begin() + static_cast<std::ptrdiff_t>(places.offsets[s]),
                       file.begin() + static_cast<std::ptrdiff_t>(places.offsets[s] + places.sizes[s]));
    Bytes out(left);
    // uncompress reads size as the capacity and overwrites it with the number of bytes produced.
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, stream.data.data(), static_cast<uLong>(stream.data.size()));
    stream.rawSize = size;
    left -= size;
    input.rawTotal += size;
    input.streams.push_back(std::move(stream));
  }
  return input;
}

Input GenericInput(const std::string& kind, const Bytes& raw, int level) {
  Input input;
  input.name = "generic/" + kind + "/level" + std::to_string(level);
  Stream stream;
  // compressBound gives the worst case, so compress2 has enough room; it then sets size to the
  // real length, and the second resize cuts the unused tail off.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  stream.data.resize(size);
  compress2(stream.data.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
  stream.data.resize(size);
  stream.rawSize = raw.size();
  input.rawTotal = raw.size();
  input.streams.push_back(std::move(stream));
  return input;
}

// Text: the licence texts and copyright files of the installed packages; binary: an executable.
Bytes GenericText() {
  Bytes text;
  for (const char* path : {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/GPL-2",
                           "/usr/share/common-licenses/LGPL-2.1", "/usr/share/common-licenses/Apache-2.0",
                           "/usr/share/common-licenses/GFDL-1.3", "/usr/share/common-licenses/MPL-2.0",
                           "/usr/share/common-licenses/Artistic"}) {
    // A text that isn't installed reads as empty and adds nothing, so the content and size of this
    // input can differ between machines.
    const Bytes part = ReadFile(path);
    text.insert(text.end(), part.begin(), part.end());
  }
  return text;
}
Bytes GenericBinary() {
  Bytes binary = ReadFile("/usr/bin/cmake");
  // At most 4 MiB. The min matters because resize would otherwise pad a smaller file with zeros.
  binary.resize(std::min<size_t>(binary.size(), 4 << 20));
  return binary;
}

void Ours(const Input& input, Bytes& out) {
  size_t at = 0;
  for (const Stream& s : input.streams) {
    const lumio::InflateResult r =
        lumio::InflateZlib(s.data.data(), s.data.size(), out.data() + at, s.rawSize);
    at += r.written;
  }
}

// Through the streaming interface, the payloads handed over one by one, 64 KiB at a time.
struct ChunkFeed {
  const std::vector<Bytes>* chunks;
  size_t next;
};
bool NextChunk(void* context, const uint8_t** data, size_t* size) {
  auto* feed = static_cast<ChunkFeed*>(context);
  if (feed->next == feed->chunks->size()) return false;
  const Bytes& chunk = (*feed->chunks)[feed->next++];
  *data = chunk.data();
  *size = chunk.size();
  return true;
}
// The window comes from the caller, so it is built once outside the timed loop, while the Inflater
// and its feed start afresh on each call.
void OursStreaming(const Input& input, Bytes& out, lumio::InflateWindow& window) {
  ChunkFeed feed{&input.chunks, 0};
  lumio::Inflater inflater(lumio::InflateFormat::kZlib, &NextChunk, &feed, &window);
  for (size_t at = 0; at < input.rawTotal;) {
    // The last batch is shorter: 150000 raw bytes go as 65536, 65536 and 18928.
    const size_t n = std::min<size_t>(64 << 10, input.rawTotal - at);
    if (inflater.Fill(out.data() + at, n) != n) break;
    at += n;
  }
}

// The caller must have run inflateInit on z. Resetting it for each stream reuses its allocated
// state, so setup isn't part of the time.
void Zlib(const Input& input, Bytes& out, z_stream& z) {
  size_t at = 0;
  for (const Stream& s : input.streams) {
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(s.data.data());
    z.avail_in = static_cast<uInt>(s.data.size());
    z.next_out = out.data() + at;
    z.avail_out = static_cast<uInt>(s.rawSize);
    // Input and output are both complete, so Z_FINISH lets zlib do the stream in one call.
    inflate(&z, Z_FINISH);
    // avail_out now holds the unused room, so the difference is what was really written.
    at += s.rawSize - z.avail_out;
  }
}

#if LUMIO_BENCH_LIBDEFLATE
bool Libdeflate(const Input& input, Bytes& out, libdeflate_decompressor* d) {
  size_t at = 0;
  for (const Stream& s : input.streams) {
    // With a place to report the size, libdeflate accepts a stream shorter than rawSize as a
    // success; the comparison in OutputsAgree is what would show the gap.
    size_t got = 0;
    if (libdeflate_zlib_decompress(d, s.data.data(), s.data.size(), out.data() + at, s.rawSize,
                                   &got) != LIBDEFLATE_SUCCESS) {
      return false;
    }
    at += got;
  }
  return true;
}
#endif

// Parallel vectors: outputs[i] is the buffer for inputs[i]. They are global because the registered
// benchmarks run after main's setup loop.
std::vector<Input> inputs;
std::vector<Bytes> outputs;

void Register(size_t i) {
  const Input& input = inputs[i];
  const auto rate = [](benchmark::State& state, const Input& in) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.rawTotal));
  };
  // Captures the index, not a reference or pointer, because outputs still grows and may move its
  // elements while later inputs are registered. The name must stay way + "/" + input.name, since
  // main looks the times up under that key.
  benchmark::RegisterBenchmark(("ours/" + input.name).c_str(), [i, rate](benchmark::State& state) {
    for (auto _ : state) Ours(inputs[i], outputs[i]);
    rate(state, inputs[i]);
  });
  benchmark::RegisterBenchmark(("zlib/" + input.name).c_str(), [i, rate](benchmark::State& state) {
    z_stream z{};
    inflateInit(&z);
    for (auto _ : state) Zlib(inputs[i], outputs[i], z);
    inflateEnd(&z);
    rate(state, inputs[i]);
  });
#if LUMIO_BENCH_LIBDEFLATE
  benchmark::RegisterBenchmark(("libdeflate/" + input.name).c_str(), [i, rate](benchmark::State& state) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) Libdeflate(inputs[i], outputs[i], d);
    libdeflate_free_decompressor(d);
    rate(state, inputs[i]);
  });
#endif
  if (!input.chunks.empty()) {
    benchmark::RegisterBenchmark(("ours-streaming/" + input.name).c_str(),
                                 [i, rate](benchmark::State& state) {
                                   lumio::InflateWindow window;
                                   for (auto _ : state) OursStreaming(inputs[i], outputs[i], window);
                                   rate(state, inputs[i]);
                                 });
  }
}

// Checks that every way gives zlib's bytes before anything is timed.
bool OutputsAgree(const Input& input) {
  // The 0xEE fill differs from the reference's initial zeros, so bytes a decoder leaves unwritten
  // don't match by accident.
  Bytes reference(input.rawTotal), ours(input.rawTotal, 0xEE);
  z_stream z{};
  inflateInit(&z);
  Zlib(input, reference, z);
  inflateEnd(&z);
  Ours(input, ours);
  bool same = ours == reference;
  if (same && !input.chunks.empty()) {
    // Filled again, or the correct bytes left by Ours would hide a streaming pass that stopped
    // early.
    ours.assign(input.rawTotal, 0xEE);
    lumio::InflateWindow window;
    OursStreaming(input, ours, window);
    same = ours == reference;
  }
#if LUMIO_BENCH_LIBDEFLATE
  if (same) {
    Bytes theirs(input.rawTotal, 0xEE);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    same = Libdeflate(input, theirs, d) && theirs == reference;
    libdeflate_free_decompressor(d);
  }
#endif
  if (!same) std::fprintf(stderr, "%s: outputs differ\n", input.name.c_str());
  return same;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      const bool repeated = run.repetitions > 1;
      // With repetitions the median aggregate is kept; a single run has no aggregates, so its own
      // time is taken.
      if (repeated ? run.aggregate_name == "median" : run.run_type == Run::RT_Iteration) {
        seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // CPU time per iteration by benchmark name, in the benchmark's time unit, which is nanoseconds
  // here as none is set.
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  // Removes the benchmark flags it recognises from argv, so what the next loop sees is taken as
  // PNG paths.
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    Input input;
    if (!PngInput(argv[i], input)) {
      std::fprintf(stderr, "%s: no complete IDAT stream\n", argv[i]);
      return 2;
    }
    inputs.push_back(std::move(input));
  }
  // TiffInput passes the strips to uncompress, so this range must cover only codings that store
  // zlib streams.
  for (int coding = 2; coding < lumio::bench::kCodingCount; ++coding) {
    for (int picture = 0; picture < 2; ++picture) inputs.push_back(TiffInput(picture, coding));
  }
  const Bytes text = GenericText(), binary = GenericBinary();
  for (const int level : {1, 6, 9}) {
    inputs.push_back(GenericInput("text", text, level));
    inputs.push_back(GenericInput("binary", binary, level));
  }
  for (size_t i = 0; i < inputs.size(); ++i) {
    outputs.emplace_back(inputs[i].rawTotal);
    // Checked before registering, so one disagreement ends the program with nothing timed.
    if (!OutputsAgree(inputs[i])) return 1;
    Register(i);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Per reference, the logs of our one-shot and streaming times over its time, per group and
  // overall; a reference not built in has no times and no column.
  struct Logs {
    double sum = 0;
    int count = 0;
  };
  std::map<std::string, Logs> logs;
  const auto ms = [&](const std::string& way, const Input& input) {
    // A way that never ran has no entry; operator[] then creates one holding 0, which the code
    // below treats as no time.
    return reporter.seconds[way + "/" + input.name] / 1e6;  // ns to ms
  };
  std::printf("\n%-44s %7s %8s %8s %8s %7s %7s %7s %7s\n", "input", "MB", "ours ms", "zlib ms",
              "ldefl ms", "/zlib", "/ldefl", "str/zl", "str/ld");
  for (const Input& input : inputs) {
    const double ours = ms("ours", input), streaming = ms("ours-streaming", input);
    const double zlib = ms("zlib", input), libdeflate = ms("libdeflate", input);
    // Happens when a benchmark filter leaves one of the two out.
    if (ours <= 0 || zlib <= 0) continue;
    std::printf("%-44s %7.2f %8.3f %8.3f %8.3f", input.name.c_str(),
                static_cast<double>(input.rawTotal) / 1e6, ours, zlib, libdeflate);
    const std::string group = input.name.substr(0, input.name.find('/'));
    const auto ratio = [&](const char* what, double time, double reference) {
      if (time <= 0 || reference <= 0) {
        std::printf(" %7s", "-");
        return;
      }
      std::printf(" %7.3f", time / reference);
      for (const std::string& key : {group, std::string("all")}) {
        Logs& l = logs[std::string(what) + " " + key];
        // Summing logarithms makes the result a geometric mean: ratios 0.5 and 2 cancel to 1,
        // where an arithmetic mean would say 1.25.
        l.sum += std::log(time / reference);
        l.count += 1;
      }
    };
    ratio("ours/zlib", ours, zlib);
    ratio("ours/libdeflate", ours, libdeflate);
    ratio("streaming/zlib", streaming, zlib);
    ratio("streaming/libdeflate", streaming, libdeflate);
    std::printf("\n");
  }
  std::printf("\ngeometric means of our time over the reference's:\n");
  for (const auto& [key, l] : logs) {
    // An entry is created only where a ratio is added to it, so count is at least 1.
    std::printf("  %-36s %.3f (%d)\n", key.c_str(), std::exp(l.sum / l.count), l.count);
  }
  benchmark::Shutdown();
  return 0;
}
