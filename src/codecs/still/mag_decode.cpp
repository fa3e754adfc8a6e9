#include <cstring>
#include <vector>

#include "base/byte_reader.h"
#include "base/picture.h"
#include "codecs/still/mag.h"

namespace lumio {
namespace {

constexpr size_t kHeaderBytes = 32;
constexpr uint8_t kScreenModeDoubled = 0x01;

struct CopyVector {
  int unitsLeft;
  int linesUp;
};

// Indexed by a flag nibble; nibble 0 takes new pixel data instead.
constexpr CopyVector kCopyVectors[16] = {
    {0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
    {2, 2}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}, {0, 16},
};

// A header offset, or the data length (nothing there) when the field itself is missing.
uint64_t OffsetField(const ByteReader& file, uint64_t field) {
  if (!file.Holds(field, 4)) return file.Size();
  const uint32_t value = file.U32LeAt(field);
  return value < file.Size() ? value : file.Size();
}

// The three independent streams of the file: flag A bits, flag B bytes (up to the pixel data)
// and pixel data (up to the end). Each stops when its bytes run out.
class MagStreams {
 public:
  explicit MagStreams(const ByteReader& file) {
    const uint64_t flagA = OffsetField(file, 12);
    const uint64_t flagB = OffsetField(file, 16);
    const uint64_t pixels = OffsetField(file, 24);
    flagA_ = file.ViewUpTo(flagA, file.Size());
    flagB_ = file.ViewUpTo(flagB, pixels > flagB ? pixels - flagB : 0);
    pixels_ = file.ViewUpTo(pixels, file.Size());
  }

  // Updates the flag line for the next line; false when flag A or flag B ran out.
  bool NextFlags(std::vector<uint8_t>& flagLine) {
    uint8_t bits = 0;
    for (size_t j = 0; j < flagLine.size(); ++j) {
      if (j % 8 == 0) {
        if (flagA_.Remaining() == 0) return false;
        bits = flagA_.U8();
      }
      if (bits & (0x80 >> (j % 8))) {
        if (flagB_.Remaining() == 0) return false;
        flagLine[j] ^= flagB_.U8();
      }
    }
    return true;
  }

  // Copies the next two bytes of pixel data to unit; false when fewer than two are left.
  bool NextPixels(uint8_t* unit) { return pixels_.Bytes(unit, 2); }

 private:
  ByteReader flagA_;
  ByteReader flagB_;
  ByteReader pixels_;
};

void WritePalette(const ByteReader& file, uint8_t* palette, int entries) {
  for (int i = 0; i < entries; ++i) {
    const uint8_t* entry = file.PointerAt(kHeaderBytes + 3 * static_cast<uint64_t>(i), 3);
    if (entry == nullptr) return;
    palette[4 * i] = entry[2];      // blue
    palette[4 * i + 1] = entry[0];  // green
    palette[4 * i + 2] = entry[1];  // red
  }
}

// Decodes the lines top to bottom into the top `lines` rows of the picture.
void DecodeLines(MagStreams& streams, const PictureHeader& picture, int lines, size_t lineBytes) {
  std::vector<uint8_t> flagLine(lineBytes / 4, 0);
  const int units = static_cast<int>(lineBytes / 2);
  for (int y = 0; y < lines; ++y) {
    if (!streams.NextFlags(flagLine)) return;
    uint8_t* row = picture.RowFromTop(y);
    for (int u = 0; u < units; ++u) {
      const uint8_t flags = flagLine[static_cast<size_t>(u / 2)];
      const int nibble = (u & 1) ? flags & 0x0F : flags >> 4;
      uint8_t* unit = row + 2 * u;
      if (nibble == 0) {
        if (!streams.NextPixels(unit)) return;
        continue;
      }
      const CopyVector v = kCopyVectors[nibble];
      // A vector reaching above the first line or left of the line start names no unit;
      // the unit stays 0.
      if (u < v.unitsLeft || y < v.linesUp) continue;
      const uint8_t* source = picture.RowFromTop(y - v.linesUp) + 2 * (u - v.unitsLeft);
      unit[0] = source[0];
      unit[1] = source[1];
    }
  }
}

}  // namespace

void DecodeMag(const uint8_t* data, size_t length, uint8_t* picture, size_t pictureSize,
               uint32_t pixelOffset, int bitsPerPixel, int width, int pictureHeight,
               uint32_t stride) {
  if ((bitsPerPixel != 4 && bitsPerPixel != 8) || width <= 0 || width % 8 != 0 ||
      pictureHeight <= 0) {
    return;
  }
  const size_t lineBytes = static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) / 8;
  const int entries = 1 << bitsPerPixel;
  const uint64_t total = pixelOffset + uint64_t{stride} * static_cast<uint64_t>(pictureHeight);
  if (stride != RowStride(static_cast<uint64_t>(width), static_cast<uint32_t>(bitsPerPixel)) ||
      pixelOffset < kHeadersSize + 4u * static_cast<uint32_t>(entries) || total > pictureSize) {
    return;
  }

  const PictureLayout layout{stride, pixelOffset, static_cast<uint32_t>(total)};
  WritePictureHeaders(picture, layout, width, pictureHeight, static_cast<uint16_t>(bitsPerPixel));
  std::memset(picture + kHeadersSize, 0, static_cast<size_t>(total) - kHeadersSize);
  const ByteReader file(data, length);
  WritePalette(file, picture + kHeadersSize, entries);

  const PictureHeader header(picture);
  const bool doubled = file.U8At(3) & kScreenModeDoubled;
  const int lines = doubled ? pictureHeight / 2 : pictureHeight;
  MagStreams streams(file);
  DecodeLines(streams, header, lines, lineBytes);

  // Every decoded line shown twice: line n becomes line n / 2, from the bottom up so each
  // source line is copied before it is overwritten.
  if (doubled) {
    for (int n = 2 * lines - 1; n >= 1; --n) {
      std::memcpy(header.RowFromTop(n), header.RowFromTop(n / 2), stride);
    }
  }
}

}  // namespace lumio
