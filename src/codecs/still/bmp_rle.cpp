// Run-length coded BMP pixels (4 and 8 bits). Runs write from the current column on; pixels
// that fall beyond the row's width or above the top row are dropped. A run or absolute run that
// starts where the padded row is full starts at column 0 of the next row, so data without
// end-of-line codes wraps; the padded row, not the width, is the limit because encoders such
// as ImageMagick code the padding pixels of each row before its end-of-line code.
#include "codecs/still/bmp_layout.h"

namespace lumio {
namespace {

constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;
constexpr uint8_t kDelta = 2;

class RunWriter {
 public:
  RunWriter(const BmpHeader& header, const BmpTarget& target)
      : header_(header),
        target_(target),
        nibbles_(header.bitCount == 4),
        rowCapacity_(int64_t{target.stride} * 8 / header.bitCount) {}

  int64_t x = 0;
  int64_t y = 0;

  bool Inside() const { return y < header_.height; }
  void WrapIfPastRow() {
    if (x >= rowCapacity_) {
      x = 0;
      ++y;
    }
  }
  // Writes the pixel value at column x + offset of the current row when it is in the picture.
  void Put(int64_t offset, uint8_t value) const {
    const int64_t column = x + offset;
    if (column >= header_.width || y >= header_.height) return;
    uint8_t* row = target_.Row(OutputRow(header_, static_cast<uint64_t>(y)));
    if (!nibbles_) {
      row[column] = value;
    } else {
      row[column / 2] |= static_cast<uint8_t>((column & 1) ? value & 0x0F : value << 4);
    }
  }

 private:
  const BmpHeader& header_;
  const BmpTarget& target_;
  bool nibbles_;
  int64_t rowCapacity_;  // pixels a padded row holds
};

// The run-length data: the image size when positive, else the declared file size after the
// pixel offset, and never beyond the bytes present.
ByteReader RunLengthData(const BmpHeader& header, const ByteReader& file) {
  int64_t declared = header.imageSize > 0 ? header.imageSize
                                          : int64_t{header.fileSize} - int64_t{header.pixelOffset};
  if (declared < 0) declared = 0;
  return file.ViewUpTo(header.pixelOffset, static_cast<uint64_t>(declared));
}

}  // namespace

void DecodeBmpRunLength(const BmpHeader& header, const ByteReader& file, const BmpTarget& target) {
  // The loop indexes the run-length bytes directly: every read is checked against size first.
  const ByteReader codes = RunLengthData(header, file);
  const uint8_t* data = codes.Data();
  const size_t size = codes.Size();
  const bool nibbles = header.bitCount == 4;
  RunWriter out(header, target);
  size_t k = 0;
  while (out.Inside() && k + 1 < size) {
    const uint8_t count = data[k];
    const uint8_t second = data[k + 1];
    if (count > 0) {
      out.WrapIfPastRow();
      const int64_t room = header.width - out.x;
      const int64_t inside = room < count ? (room > 0 ? room : 0) : count;
      for (int64_t i = 0; i < inside; ++i) {
        const uint8_t value = !nibbles ? second : (i & 1) ? second & 0x0F : second >> 4;
        out.Put(i, value);
      }
      out.x += count;
      k += 2;
    } else if (second == kEndOfLine) {
      out.x = 0;
      ++out.y;
      k += 2;
    } else if (second == kEndOfBitmap) {
      break;
    } else if (second == kDelta) {
      if (k + 3 >= size) break;
      out.x += data[k + 2];
      out.y += data[k + 3];
      k += 4;
    } else {
      out.WrapIfPastRow();
      const size_t length = second;
      const size_t bytes = nibbles ? (length + 1) / 2 : length;
      const size_t present = size - (k + 2) < bytes ? size - (k + 2) : bytes;
      const uint8_t* run = data + k + 2;
      const size_t pixels = nibbles ? (present * 2 < length ? present * 2 : length) : present;
      for (size_t i = 0; i < pixels; ++i) {
        const uint8_t value = !nibbles ? run[i] : (i & 1) ? run[i / 2] & 0x0F : run[i / 2] >> 4;
        out.Put(static_cast<int64_t>(i), value);
      }
      out.x += static_cast<int64_t>(length);
      k += 2 + (nibbles ? (length + 3) / 4 * 2 : length + (length & 1));
    }
  }
}

}  // namespace lumio
