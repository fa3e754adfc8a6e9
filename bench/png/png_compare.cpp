// Our PNG decoder against libspng and libpng on any PNG files, in one process: every round
// decodes each file once by each decoder, in a freshly shuffled order, so that a busy machine
// slows all alike. Prints the median time per file and decoder, the ratios and their geometric
// means. The references decode to what comes nearest our output: palette pictures to their
// indices, the others to 8-bit RGB or RGBA (16-bit samples cut), CRCs checked as ours does.
// Pin it to one core: taskset -c N png_compare [--rounds R] [--ours-only] FILE...; --ours-only
// times our decoder alone (for profilers).
// (bench/png/bench_pngs.sh makes a set of real pictures and prints their paths).
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/slots.h"
#include "codecs/still/png.h"

namespace {

struct File {
  std::string name;
  std::vector<uint8_t> data;
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colourType = 0, interlace = 0;
  std::vector<double> times[3];  // milliseconds per round: ours, libspng, libpng
};

const char* const kDecoders[3] = {"ours", "libspng", "libpng"};

bool Ours(lumio::BufferSlots& slots, const File& f) {
  return lumio::LoadPng(slots, f.data.data(), f.data.size()) == lumio::kPngDecoded;
}

bool Spng(std::vector<uint8_t>& out, const File& f) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, f.data.data(), f.data.size());
  const int format = f.colourType == 3 ? SPNG_FMT_PNG
                     : (f.colourType & 4) != 0 ? SPNG_FMT_RGBA8
                                               : SPNG_FMT_RGB8;
  size_t size = 0;
  bool ok = spng_decoded_image_size(ctx, format, &size) == 0;
  if (ok) {
    out.resize(size);
    ok = spng_decode_image(ctx, out.data(), size, format, SPNG_DECODE_TRNS) == 0;
  }
  spng_ctx_free(ctx);
  return ok;
}

struct Reader {
  const File* file;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (r->at + n > r->file->data.size()) png_error(png, "cut short");
  std::memcpy(out, r->file->data.data() + r->at, n);
  r->at += n;
}

void IgnoreWarning(png_structp, png_const_charp) {}

bool Libpng(std::vector<uint8_t>& out, std::vector<png_bytep>& rows, const File& f) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &IgnoreWarning);
  png_infop info = png_create_info_struct(png);
  Reader reader{&f, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, &ReadFromMemory);
  png_read_info(png, info);
  png_set_strip_16(png);
  if (f.colourType != 3 && f.depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (f.colourType != 3) png_set_tRNS_to_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t stride = png_get_rowbytes(png, info);
  out.resize(stride * f.height);
  rows.resize(f.height);
  for (uint32_t y = 0; y < f.height; ++y) rows[y] = out.data() + y * stride;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  int decoders = 3;
  std::vector<File> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--ours-only") == 0) {
      decoders = 1;
      continue;
    }
    std::ifstream in(argv[i], std::ios::binary);
    File f;
    f.name = argv[i];
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.data.size() < 33) {
      std::fprintf(stderr, "%s: not a PNG file\n", argv[i]);
      return 2;
    }
    const uint8_t* h = f.data.data() + 16;
    f.width = static_cast<uint32_t>(h[0] << 24 | h[1] << 16 | h[2] << 8 | h[3]);
    f.height = static_cast<uint32_t>(h[4] << 24 | h[5] << 16 | h[6] << 8 | h[7]);
    f.depth = h[8];
    f.colourType = h[9];
    f.interlace = h[12];
    files.push_back(std::move(f));
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: png_compare [--rounds R] FILE...\n");
    return 2;
  }

  lumio::BufferSlots slots;
  std::vector<uint8_t> out;
  std::vector<png_bytep> rows;
  std::vector<std::pair<size_t, int>> order;
  for (size_t i = 0; i < files.size(); ++i) {
    for (int d = 0; d < decoders; ++d) order.emplace_back(i, d);
  }
  std::mt19937 random(1);
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms the caches and slots
    std::shuffle(order.begin(), order.end(), random);
    for (const auto& [i, d] : order) {
      File& f = files[i];
      const auto start = std::chrono::steady_clock::now();
      const bool ok = d == 0 ? Ours(slots, f) : d == 1 ? Spng(out, f) : Libpng(out, rows, f);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (!ok) {
        std::fprintf(stderr, "%s: %s failed\n", f.name.c_str(), kDecoders[d]);
        return 1;
      }
      if (round > 0) f.times[d].push_back(ms);
    }
  }

  if (decoders == 3) {
    std::printf("%-44s %11s %4s %9s %9s %9s %7s %7s\n", "file", "size", "type", "ours ms",
                "spng ms", "libpng ms", "/spng", "/libpng");
  }
  double logSpng = 0, logLibpng = 0;
  for (const File& f : files) {
    const double ours = Median(f.times[0]), spng = Median(f.times[1]), libpng = Median(f.times[2]);
    if (decoders == 1) {
      std::printf("%-44s %9.2f ms\n", f.name.c_str(), ours);
      continue;
    }
    const std::string base = f.name.substr(f.name.find_last_of('/') + 1);
    char size[32], type[16];
    std::snprintf(size, sizeof size, "%ux%u", f.width, f.height);
    std::snprintf(type, sizeof type, "%d/%d%s", f.colourType, f.depth, f.interlace ? "i" : "");
    std::printf("%-44s %11s %4s %9.2f %9.2f %9.2f %7.2f %7.2f\n", base.c_str(), size, type, ours,
                spng, libpng, ours / spng, ours / libpng);
    logSpng += std::log(ours / spng);
    logLibpng += std::log(ours / libpng);
  }
  if (decoders == 1) return 0;
  const double n = static_cast<double>(files.size());
  std::printf("geometric mean of our time over theirs: libspng %.3f, libpng %.3f\n",
              std::exp(logSpng / n), std::exp(logLibpng / n));
  return 0;
}
