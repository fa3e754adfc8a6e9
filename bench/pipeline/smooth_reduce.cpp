// Reduces a 24-bit bottom-up BMP (the working image form) with the smooth or the two-tap
// resampler, writes the result and prints the median time of the runs in milliseconds, for
// smooth_compare.py.
//   smooth_reduce IN.bmp OUT.bmp WIDTH HEIGHT smooth|bilinear RUNS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/picture.h"
#include "pipeline/scalers.h"

// Validates the input once, then times only the resampler calls, so file reading and writing stay
// outside the measurement. Each run starts from the same source picture, and the last run's result
// is the one written. Exit code 2 means bad arguments or input, 1 a resampler that returned null.
int main(int argc, char** argv) {
  using namespace lumio;
  if (argc != 7) {
    std::fprintf(stderr, "usage: smooth_reduce IN.bmp OUT.bmp WIDTH HEIGHT smooth|bilinear RUNS\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> picture{std::istreambuf_iterator<char>(in), {}};
  // An unopenable file leaves the vector empty and ends here too, before any header field is read.
  if (picture.size() < kHeadersSize) return 2;
  const PictureHeader header(picture.data());
  // Computed in 64 bits: 4000 x 3000 needs 54 + 12000 * 3000 = 36000054 bytes.
  const uint64_t needed = kHeadersSize + uint64_t{header.Stride()} * uint64_t(header.Height());
  if (picture[0] != 'B' || picture[1] != 'M' || header.BitsPerPixel() != 24 ||
      header.PixelOffset() != kHeadersSize || header.Height() <= 0 || picture.size() < needed) {
    std::fprintf(stderr, "%s: not a 24-bit bottom-up BMP with pixels at 54\n", argv[1]);
    return 2;
  }
  // At least one run, so the median has an element and out is set.
  const int tw = std::atoi(argv[3]), th = std::atoi(argv[4]),
            runs = std::max(1, std::atoi(argv[6]));
  // Any other word selects the two-tap resampler.
  const bool smooth = std::strcmp(argv[5], "smooth") == 0;
  BufferSlots slots;
  std::vector<double> times;
  uint8_t* out = nullptr;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    out = smooth ? ResampleSmooth(slots, picture.data(), header.Width(), header.Height(), tw, th)
                 : ResampleBilinear(slots, picture.data(), header.Width(), header.Height(), tw, th);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!out) return 1;
  }
  std::sort(times.begin(), times.end());
  // For an even count this is the slower middle run: index 2 of 4.
  std::printf("%.3f\n", times[times.size() / 2]);
  std::ofstream(argv[2], std::ios::binary)
      .write(reinterpret_cast<const char*>(out), PictureHeader(out).TotalSize());
  return 0;
}
