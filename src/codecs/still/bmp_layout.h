// What the BMP decoder reads from a file's headers. Shared by the header reader, the row
// converters and the run-length decoder, which all read the bytes from the file header to the
// end of the file through one ByteReader; values beyond the end read as 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_reader.h"

namespace lumio {

inline constexpr uint32_t kBmpCoreHeaderSize = 12;
inline constexpr uint32_t kBmpV4HeaderSize = 108;
inline constexpr uint32_t kBmpCompressionNone = 0;

struct BmpHeader {
  uint32_t fileSize = 0;
  uint32_t pixelOffset = 0;  // from the file header
  uint32_t infoSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // always positive after reading; topDown tells the row order
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  int32_t imageSize = 0;
  bool topDown = false;
  bool invertedComponents = false;

  bool CoreLayout() const { return infoSize == kBmpCoreHeaderSize; }
  uint64_t ColourTableOffset() const { return uint64_t{14} + infoSize; }
};

BmpHeader ReadBmpHeader(const ByteReader& file);

// Output row of the picture for the row-th row stored in the file.
inline uint64_t OutputRow(const BmpHeader& header, uint64_t row) {
  return header.topDown ? static_cast<uint64_t>(header.height) - 1 - row : row;
}

}  // namespace lumio

namespace lumio {

// The pixel area of the decoded picture: height rows of stride bytes, bottom row first.
struct BmpTarget {
  uint8_t* pixels;
  uint32_t stride;
  uint8_t* Row(uint64_t row) const { return pixels + row * stride; }
};

// Uncompressed rows (1, 4, 8 and 24 bits, and 4 and 8 bits without compression) copied as they
// are, 24-bit samples complemented under the inverted-components flag.
void CopyBmpRows(const BmpHeader& header, const ByteReader& file, const BmpTarget& target);
// 16-bit pixels through their channel masks, and 32-bit pixels, to 24 bits.
void ConvertBmpRows16(const BmpHeader& header, const ByteReader& file, const BmpTarget& target);
void ConvertBmpRows32(const BmpHeader& header, const ByteReader& file, const BmpTarget& target);
// Run-length coded 4- or 8-bit pixels into a target cleared to 0.
void DecodeBmpRunLength(const BmpHeader& header, const ByteReader& file, const BmpTarget& target);

}  // namespace lumio
