// Helpers for the container tests: fixture bytes, an open file over bytes in memory, pictures
// as top-down red-green-blue rows and the comparison figures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/picture.h"
#include "platform/memory_file.h"
#include "support/test_platform.h"

namespace lumio::test {

using Bytes = std::vector<uint8_t>;

inline Bytes Fixture(const std::string& relative) {
  const std::string text = ReadFileBytes(std::string(LUMIO_FIXTURES) + "/" + relative);
  return Bytes(text.begin(), text.end());
}

// An open file over bytes of its own.
struct HeldBytes {
  Bytes bytes;
};
class HeldFile : private HeldBytes, public MemoryFile {
 public:
  explicit HeldFile(Bytes b) : HeldBytes{std::move(b)}, MemoryFile(bytes.data(), bytes.size()) {}
};

// Big-endian and little-endian pieces for building files.
inline void PutBe16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void PutBe32(Bytes& b, uint32_t v) {
  PutBe16(b, v >> 16);
  PutBe16(b, v & 0xFFFF);
}
inline void PutLe32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(Bytes& b, const char* text) {
  b.insert(b.end(), text, text + std::strlen(text));
}
inline void SetBe16(Bytes& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<uint8_t>(v);
}
inline void SetBe32(Bytes& b, size_t at, uint32_t v) {
  SetBe16(b, at, v >> 16);
  SetBe16(b, at + 2, v & 0xFFFF);
}
inline void SetLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
// Position of the first occurrence of text at or after from; npos when there is none.
inline size_t Find(const Bytes& b, const char* text, size_t from = 0) {
  const size_t n = std::strlen(text);
  for (size_t i = from; i + n <= b.size(); ++i) {
    if (std::memcmp(b.data() + i, text, n) == 0) return i;
  }
  return std::string::npos;
}

// A picture (24-bit, or 8-bit through its palette) as red-green-blue rows from the top.
struct Rgb {
  int width = 0;
  int height = 0;
  Bytes pixels;
  const uint8_t* At(int x, int y) const { return &pixels[3 * (size_t(y) * width + x)]; }
};

inline Rgb RgbOf(const uint8_t* block) {
  const PictureHeader h(const_cast<uint8_t*>(block));
  Rgb rgb{h.Width(), h.Height(), {}};
  rgb.pixels.resize(3 * size_t(rgb.width) * rgb.height);
  for (int y = 0; y < rgb.height; ++y) {
    const uint8_t* row = h.RowFromTop(y);
    for (int x = 0; x < rgb.width; ++x) {
      const uint8_t* bgr = h.BitsPerPixel() == 8 ? h.Palette() + 4 * row[x] : row + 3 * x;
      uint8_t* out = &rgb.pixels[3 * (size_t(y) * rgb.width + x)];
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
    }
  }
  return rgb;
}

// Frame `index` (from 0) of a file of equal-sized top-down RGB frames.
inline Rgb ReferenceFrame(const Bytes& frames, int width, int height, int index) {
  const size_t bytes = 3 * size_t(width) * height;
  Rgb rgb{width, height, {}};
  if ((index + 1) * bytes <= frames.size()) {
    rgb.pixels.assign(frames.begin() + index * bytes, frames.begin() + (index + 1) * bytes);
  }
  return rgb;
}

// Keeps the top five bits of every sample, as 5-bit pixels carry them.
inline Rgb TopFiveBits(Rgb rgb) {
  for (uint8_t& v : rgb.pixels) v &= 0xF8;
  return rgb;
}

inline double Psnr(const Rgb& a, const Rgb& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const double d = double(a.pixels[i]) - double(b.pixels[i]);
    sum += d * d;
  }
  if (sum == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 * double(a.pixels.size()) / sum);
}

}  // namespace lumio::test
