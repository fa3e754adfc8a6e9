// Hand-assembled GIF streams for the cases no encoder writes on purpose: cut-off blocks, codes
// chosen one by one (each with the width the stream must use at that point), a full table.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lumio::test {

struct Code {
  uint32_t value;
  int width;
};

// Codes packed least-significant bit first.
inline std::vector<uint8_t> PackCodes(const std::vector<Code>& codes) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int held = 0;
  for (const Code& c : codes) {
    acc |= c.value << held;
    held += c.width;
    while (held >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      held -= 8;
    }
  }
  if (held > 0) out.push_back(static_cast<uint8_t>(acc));
  return out;
}

class GifStream {
 public:
  // "GIF89a", the screen descriptor and, when globalEntries > 0, a global table of that many
  // entries (a power of two), entry i being (i, 2i, 3i).
  GifStream(int width, int height, int globalEntries, uint8_t background,
            const char* signature = "GIF89a") {
    for (int i = 0; i < 6; ++i) bytes_.push_back(static_cast<uint8_t>(signature[i]));
    U16(width);
    U16(height);
    bytes_.push_back(globalEntries > 0 ? static_cast<uint8_t>(0x80 | TableBits(globalEntries))
                                       : 0);
    bytes_.push_back(background);
    bytes_.push_back(0);
    Table(globalEntries);
  }

  // A screen descriptor without a global table whose flags still name exponent bits + 1.
  static GifStream WithoutTable(int width, int height, int exponent, uint8_t background) {
    GifStream s(width, height, 0, background);
    s.bytes_[10] = static_cast<uint8_t>(exponent - 1);
    return s;
  }

  GifStream& Descriptor(int left, int top, int width, int height, int localEntries = 0,
                        bool interlaced = false) {
    bytes_.push_back(0x2C);
    U16(left);
    U16(top);
    U16(width);
    U16(height);
    uint8_t flags = interlaced ? 0x40 : 0;
    if (localEntries > 0) flags = static_cast<uint8_t>(flags | 0x80 | TableBits(localEntries));
    bytes_.push_back(flags);
    Table(localEntries);
    return *this;
  }

  // The code size byte, data cut into sub-blocks of at most blockSize bytes, the terminator.
  GifStream& ImageData(int minCodeSize, const std::vector<uint8_t>& data,
                       size_t blockSize = 255) {
    bytes_.push_back(static_cast<uint8_t>(minCodeSize));
    SubBlocks(data, blockSize);
    return *this;
  }

  GifStream& Image(int left, int top, int width, int height, int minCodeSize,
                   const std::vector<Code>& codes) {
    return Descriptor(left, top, width, height).ImageData(minCodeSize, PackCodes(codes));
  }

  GifStream& Extension(uint8_t label, const std::vector<uint8_t>& fixed,
                       const std::vector<uint8_t>& data) {
    bytes_.push_back(0x21);
    bytes_.push_back(label);
    Raw(fixed);
    SubBlocks(data, 255);
    return *this;
  }

  GifStream& Raw(const std::vector<uint8_t>& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  GifStream& Trailer() { return Raw({0x3B}); }
  // Drops the last n bytes.
  GifStream& Cut(size_t n) {
    bytes_.resize(bytes_.size() - n);
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  static int TableBits(int entries) {
    int e = 1;
    while ((1 << e) < entries) ++e;
    return e - 1;
  }
  void U16(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void Table(int entries) {
    for (int i = 0; i < entries; ++i) {
      bytes_.push_back(static_cast<uint8_t>(i));
      bytes_.push_back(static_cast<uint8_t>(2 * i));
      bytes_.push_back(static_cast<uint8_t>(3 * i));
    }
  }
  void SubBlocks(const std::vector<uint8_t>& data, size_t blockSize) {
    for (size_t at = 0; at < data.size(); at += blockSize) {
      const size_t n = data.size() - at < blockSize ? data.size() - at : blockSize;
      bytes_.push_back(static_cast<uint8_t>(n));
      bytes_.insert(bytes_.end(), data.begin() + static_cast<long>(at),
                    data.begin() + static_cast<long>(at + n));
    }
    bytes_.push_back(0);
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace lumio::test
