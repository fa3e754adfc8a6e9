// Writes MAG files from parts chosen by hand (no MAG encoder exists here): the signature and
// text, the 32-byte header with offsets computed from the parts, palette, flag A, flag B and
// pixel data. The tests work out every expected picture themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lumio::test {

struct MagParts {
  // Bytes 0 to the header start: signature, machine code, user name, comment, end of text.
  std::string text = std::string("MAKI02  LUMIOTSTtester  ") + "comment" + '\x1A';
  uint8_t mode = 0;
  uint16_t xStart = 0, yStart = 0, xEnd = 7, yEnd = 0;
  std::vector<uint8_t> palette;  // green, red, blue per entry; 16 or 256 entries
  std::vector<uint8_t> flagA, flagB, pixels;
};

// A palette of entries whose green, red and blue bytes are i, i + 1 and 255 - i.
inline std::vector<uint8_t> MagPalette(int entries) {
  std::vector<uint8_t> p;
  for (int i = 0; i < entries; ++i) {
    p.push_back(static_cast<uint8_t>(i));
    p.push_back(static_cast<uint8_t>(i + 1));
    p.push_back(static_cast<uint8_t>(255 - i));
  }
  return p;
}

// n bytes that differ from their neighbours.
inline std::vector<uint8_t> Pattern(size_t n, unsigned seed = 1) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + seed * 13 + i / 251) % 256);
  return v;
}

inline std::vector<uint8_t> WriteMag(const MagParts& parts) {
  std::vector<uint8_t> file(parts.text.begin(), parts.text.end());
  const size_t start = file.size();
  std::vector<uint8_t> header(32, 0);
  header[3] = parts.mode;
  auto put16 = [&](size_t at, uint16_t v) {
    header[at] = static_cast<uint8_t>(v);
    header[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, size_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put16(4, parts.xStart);
  put16(6, parts.yStart);
  put16(8, parts.xEnd);
  put16(10, parts.yEnd);
  // Zero padding before flag A brings every file to at least 318 bytes.
  const size_t tablesEnd = 32 + parts.palette.size();
  const size_t used = start + tablesEnd + parts.flagA.size() + parts.flagB.size() +
                      parts.pixels.size();
  const size_t padding = used < 318 ? 318 - used : 0;
  const size_t offsetA = tablesEnd + padding;
  const size_t offsetB = offsetA + parts.flagA.size();
  const size_t offsetP = offsetB + parts.flagB.size();
  put32(12, offsetA);
  put32(16, offsetB);
  put32(20, parts.flagB.size());
  put32(24, offsetP);
  put32(28, parts.pixels.size());
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), parts.palette.begin(), parts.palette.end());
  file.insert(file.end(), padding, 0);
  file.insert(file.end(), parts.flagA.begin(), parts.flagA.end());
  file.insert(file.end(), parts.flagB.begin(), parts.flagB.end());
  file.insert(file.end(), parts.pixels.begin(), parts.pixels.end());
  return file;
}

// A file in memory. readLimit, when set, makes reads past that many bytes of the file fail.
class MemoryFile : public ReadableFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes, size_t readLimit = SIZE_MAX)
      : bytes_(std::move(bytes)), readLimit_(readLimit) {}
  uint32_t Size() override { return static_cast<uint32_t>(bytes_.size()); }
  bool Seek(uint32_t offset) override {
    if (offset > bytes_.size()) return false;
    pos_ = offset;
    return true;
  }
  uint32_t Read(void* buffer, uint32_t count) override {
    const size_t end = std::min(bytes_.size(), readLimit_);
    const size_t n = pos_ < end ? std::min<size_t>(count, end - pos_) : 0;
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<uint32_t>(n);
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t readLimit_;
  size_t pos_ = 0;
};

}  // namespace lumio::test
