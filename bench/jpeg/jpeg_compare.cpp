// Our decoder against TurboJPEG (tjDecompress2 to bottom-up BGR, accurate integer transform,
// default upsampling) on the benchmark's 12-megapixel pictures and any JPEG files or folders
// given, in one process: every round decodes each file once by each decoder, in a freshly
// shuffled order, so that a busy machine slows both alike. Prints the median time per file and
// decoder, the ratio, and the geometric mean of the ratios per kind of file and overall.
// Pin it to one core: taskset -c N jpeg_compare [--rounds R] [--ours-only] [--sse2]
// [--only TEXT] [FILE|FOLDER...]; --only keeps the files whose name holds TEXT, --ours-only
// times our decoder alone (for profilers), --sse2 holds ours to its SSE2 routes (run it with
// JSIMD_FORCESSE2=1 in the environment to hold TurboJPEG to its SSE2 routes too).
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "base/slots.h"
#include "bench_photos.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace {

struct File {
  std::string name;
  std::vector<uint8_t> data;
  std::string kind;  // e.g. "4:2:0 baseline"
  int width = 0;
  int height = 0;
  std::vector<double> ours, turbo;  // milliseconds per round
};

bool Progressive(const std::vector<uint8_t>& d) {
  for (size_t i = 2; i + 4 < d.size();) {
    if (d[i] != 0xFF) return false;
    const uint8_t code = d[i + 1];
    if (code == 0xC2) return true;
    if (code == 0xC0 || code == 0xC1 || code == 0xDA) return false;
    i += 2 + ((size_t(d[i + 2]) << 8) | d[i + 3]);
  }
  return false;
}

class Decoders {
 public:
  Decoders() : turbo_(tjInitDecompress()), record_(std::make_unique<lumio::JpegDecoder>()) {}
  ~Decoders() { tjDestroy(turbo_); }

  bool Describe(File& f) {
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(turbo_, f.data.data(), f.data.size(), &f.width, &f.height,
                            &subsampling, &colourspace) != 0) {
      return false;
    }
    const char* names[] = {"4:4:4", "4:2:2", "4:2:0", "grey", "4:4:0", "4:1:1"};
    f.kind = std::string(subsampling >= 0 && subsampling < 6 ? names[subsampling] : "other") +
             (Progressive(f.data) ? " progressive" : " baseline");
    out_.resize(size_t(Pitch(f)) * f.height);
    return Ours(f) == lumio::kJpegDecoded && Turbo(f) == 0;
  }

  int Ours(const File& f) {
    *record_ = lumio::JpegDecoder{};
    return lumio::DecodeJpeg(*record_, slots_, f.data.data(), f.data.size(), nullptr, 54);
  }

  int Turbo(const File& f) {
    out_.resize(std::max(out_.size(), size_t(Pitch(f)) * f.height));
    return tjDecompress2(turbo_, f.data.data(), f.data.size(), out_.data(), f.width, Pitch(f),
                         f.height, TJPF_BGR, TJFLAG_BOTTOMUP);
  }

 private:
  static int Pitch(const File& f) { return (3 * f.width + 3) & ~3; }
  tjhandle turbo_;
  std::unique_ptr<lumio::JpegDecoder> record_;
  lumio::BufferSlots slots_;
  std::vector<uint8_t> out_;
};

// The file name with its folder (its wallpaper's name for "<name>/contents/images/<size>.jpg").
std::string ShortName(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.filename() == "images" && folder.parent_path().filename() == "contents") {
    folder = folder.parent_path().parent_path();
  }
  return folder.filename().string() + "/" + path.filename().string();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void AddPath(const std::filesystem::path& path, std::vector<std::string>& paths) {
  if (std::filesystem::is_directory(path)) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(path)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (e.is_regular_file() && (ext == ".jpg" || ext == ".jpeg")) {
        paths.push_back(e.path().string());
      }
    }
  } else {
    paths.push_back(path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  bool oursOnly = false;
  bool sse2 = false;
  std::string only;
  std::vector<std::string> paths;
  for (const char* name : lumio::bench::kPhotoNames) {
    paths.push_back(lumio::bench::Photo(LUMIO_BENCH_DIR, name));
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--sse2") == 0) {
      sse2 = true;
    } else if (std::strcmp(argv[i], "--ours-only") == 0) {
      oursOnly = true;
    } else {
      AddPath(argv[i], paths);
    }
  }
  std::optional<lumio::ScopedCpuLevel> cap;
  if (sse2) cap.emplace(lumio::CpuLevel::Sse2);
  Decoders decoders;
  std::vector<File> files;
  for (const std::string& path : paths) {
    File f;
    f.name = ShortName(path);
    if (f.name.find(only) == std::string::npos) continue;
    f.data = lumio::bench::ReadAll(path);
    if (!decoders.Describe(f)) {
      std::fprintf(stderr, "skipped (not decoded by both): %s\n", path.c_str());
      continue;
    }
    files.push_back(std::move(f));
  }
  // Each round: every (file, decoder) pair once, in shuffled order.
  std::vector<std::pair<size_t, bool>> order;
  for (size_t i = 0; i < files.size(); ++i) {
    order.push_back({i, true});
    if (!oursOnly) order.push_back({i, false});
  }
  std::mt19937 random(2026);
  for (int r = 0; r < rounds; ++r) {
    std::shuffle(order.begin(), order.end(), random);
    for (const auto& [index, ours] : order) {
      File& f = files[index];
      const auto start = std::chrono::steady_clock::now();
      const int result = ours ? decoders.Ours(f) : decoders.Turbo(f);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (result != 0) std::fprintf(stderr, "decode failed: %s\n", f.name.c_str());
      (ours ? f.ours : f.turbo).push_back(ms);
    }
  }
  if (oursOnly) return 0;
  std::printf("%-40s %-18s %11s %9s %9s %6s\n", "file", "kind", "size", "ours ms", "turbo ms",
              "ratio");
  std::map<std::string, std::vector<double>> byKind;
  std::vector<double> all;
  for (const File& f : files) {
    const double ours = Median(f.ours), turbo = Median(f.turbo);
    const double ratio = ours / turbo;
    std::printf("%-40s %-18s %5dx%-5d %9.2f %9.2f %6.3f\n", f.name.c_str(), f.kind.c_str(),
                f.width, f.height, ours, turbo, ratio);
    byKind[f.kind].push_back(std::log(ratio));
    all.push_back(std::log(ratio));
  }
  auto geomean = [](const std::vector<double>& logs) {
    double sum = 0;
    for (double l : logs) sum += l;
    return std::exp(sum / double(logs.size()));
  };
  std::printf("\ngeometric mean of ours / turbo (median of %d rounds):\n", rounds);
  for (const auto& [kind, logs] : byKind) {
    std::printf("  %-20s %3zu files  %.3f\n", kind.c_str(), logs.size(), geomean(logs));
  }
  std::printf("  %-20s %3zu files  %.3f\n", "all", all.size(), geomean(all));
  return 0;
}
