// PackBits pixel maps of a PICT picture: 8-bit palette indices, 16-bit 5-5-5 pixels, and 32-bit
// rows stored as a red, a green and a blue plane (after an alpha plane with four components).
#include <algorithm>
#include <cstring>

#include "base/byte_order.h"
#include "base/byte_reader.h"
#include "base/picture.h"
#include "base/rgb555.h"
#include "codecs/containers/pict.h"

namespace lumio {
namespace {

constexpr size_t kColourTableAt = 56;     // entries of 8 bytes: value, red, green, blue
constexpr size_t kColourCountAt = 54;     // ctSize: the table holds ctSize + 1 entries
constexpr size_t kAfterColourTable = 18;  // source and destination rectangles, transfer mode
constexpr size_t kDirectRowsAt = 70;
constexpr size_t kComponentCountAt = 36;  // cmpCount of a DirectBitsRect pixel map
constexpr uint32_t kPaletteEntries = 256;

// How each packed row is stored, by the pixel map's row bytes: below 8 the rows are not
// packed at all; above 250 the byte count of a packed row takes two bytes, otherwise one.
struct RowStorage {
  uint32_t rowBytes;
  bool unpacked;
  bool twoByteCounts;
};

RowStorage StorageOf(const ByteReader& r, bool directBits) {
  const uint32_t rowBytes = r.U16BeAt(directBits ? 6 : 2) & 0x3FFF;
  return RowStorage{rowBytes, rowBytes < 8, rowBytes > 250};
}

// Picture rows from the top for the units of consecutive packed rows.
class IndexRows {
 public:
  static constexpr size_t kUnit = 1;
  IndexRows(uint8_t* pixels, int width, int height, uint32_t stride)
      : pixels_(pixels), width_(width), height_(height), stride_(stride) {}
  bool StartPackedRow() {
    column_ = 0;
    return ++row_ < height_;
  }
  void Put(const uint8_t* unit) {
    if (column_ < width_) Line()[column_] = *unit;
    ++column_;
  }

 protected:
  uint8_t* Line() const { return pixels_ + static_cast<size_t>(height_ - 1 - row_) * stride_; }
  uint8_t* pixels_;
  int width_, height_;
  uint32_t stride_;
  int row_ = -1;
  int column_ = 0;
};

class Rgb555Rows : public IndexRows {
 public:
  static constexpr size_t kUnit = 2;
  using IndexRows::IndexRows;
  void Put(const uint8_t* unit) {
    if (column_ < width_) {
      PutRgb555AsBgr(LoadBe16(unit), Line() + 3 * static_cast<size_t>(column_));
    }
    ++column_;
  }
};

// A picture row is its red, green and blue planes of width bytes each, after an alpha plane
// when the map has four components; the next picture row begins with the first packed row
// after its blue plane is complete, and bytes after the blue plane are dropped.
class PlaneRows : public IndexRows {
 public:
  PlaneRows(uint8_t* pixels, int width, int height, uint32_t stride, int planes)
      : IndexRows(pixels, width, height, stride), planes_(planes), plane_(planes) {}
  bool StartPackedRow() {
    if (plane_ < planes_) return row_ < height_;
    plane_ = 0;
    column_ = 0;
    return ++row_ < height_;
  }
  void Put(const uint8_t* unit) {
    if (plane_ >= planes_) return;
    const int colour = plane_ - (planes_ - 3);  // 0 red, 1 green, 2 blue; below 0 alpha
    if (colour >= 0) Line()[3 * static_cast<size_t>(column_) + 2 - colour] = *unit;
    if (++column_ == width_) {
      column_ = 0;
      ++plane_;
    }
  }

 private:
  int planes_;
  int plane_;
};

// One packed row: a flag n of 0 to 127 is followed by n + 1 literal units, a flag of -128 to -1
// by one unit repeated 1 - n times.
template <class Rows>
void UnpackRow(ByteReader row, Rows& rows) {
  constexpr size_t u = Rows::kUnit;
  while (row.Remaining() > 0) {
    const int n = static_cast<int8_t>(row.U8());
    if (n >= 0) {
      for (int i = 0; i <= n && row.Has(u); ++i) {
        rows.Put(row.Current());
        row.Skip(u);
      }
    } else {
      if (!row.Has(u)) return;
      for (int i = 0; i < 1 - n; ++i) rows.Put(row.Current());
      row.Skip(u);
    }
  }
}

template <class Rows>
void UnpackRows(ByteReader& r, const RowStorage& storage, Rows rows) {
  constexpr size_t u = Rows::kUnit;
  // Unpacked rows of no bytes hold nothing, and would never complete a row of planes.
  if (storage.unpacked && storage.rowBytes == 0) return;
  while (r.Remaining() > 0 && rows.StartPackedRow()) {
    size_t count = storage.rowBytes;
    if (!storage.unpacked) count = storage.twoByteCounts ? r.U16Be() : r.U8();
    ByteReader row(r.Current(), std::min(count, r.Remaining()));
    if (storage.unpacked) {
      for (; row.Has(u); row.Skip(u)) rows.Put(row.Current());
    } else {
      UnpackRow(row, rows);
    }
    r.Skip(std::min(count, r.Remaining()));
  }
}

// The palette from the colour table's ctSize + 1 entries (at most 256; the rest black), and
// the position of the rows after it.
size_t ReadColourTable(const ByteReader& r, uint8_t* palette) {
  std::memset(palette, 0, 4 * kPaletteEntries);
  const size_t entries = size_t{r.U16BeAt(kColourCountAt)} + 1;
  for (size_t i = 0; i < std::min<size_t>(entries, kPaletteEntries); ++i) {
    const size_t entry = kColourTableAt + 8 * i;
    palette[4 * i + 2] = r.U8At(entry + 2);  // the high bytes of red, green and blue
    palette[4 * i + 1] = r.U8At(entry + 4);
    palette[4 * i + 0] = r.U8At(entry + 6);
  }
  return kColourTableAt + 8 * entries + kAfterColourTable;
}

}  // namespace

void DecodePackBitsPict(const uint8_t* opcode, size_t remaining, uint8_t* output,
                        uint32_t pixelOffset, int depth, int width, int height, uint32_t stride) {
  const bool indexed = depth == 8;
  const uint32_t pixelBytes = stride * static_cast<uint32_t>(height);
  WritePictureHeaders(output, PictureLayout{stride, pixelOffset, pixelOffset + pixelBytes},
                      width, height, indexed ? 8 : 24);
  if (pixelOffset > kHeadersSize) std::memset(output + kHeadersSize, 0, pixelOffset - kHeadersSize);
  uint8_t* pixels = output + pixelOffset;
  std::memset(pixels, 0, pixelBytes);
  // 24-bit pixel maps are not unpacked: the picture stays black.
  if (depth != 8 && depth != 16 && depth != 32) return;

  ByteReader r(opcode, remaining);
  const RowStorage storage = StorageOf(r, r.U16BeAt(0) == kOpDirectBitsRect);
  if (indexed) {
    PictureHeader(output).SetColoursUsed(kPaletteEntries);
    r.Seek(ReadColourTable(r, output + kHeadersSize));
    UnpackRows(r, storage, IndexRows(pixels, width, height, stride));
  } else if (depth == 16) {
    r.Seek(kDirectRowsAt);
    UnpackRows(r, storage, Rgb555Rows(pixels, width, height, stride));
  } else {
    const int planes = r.U16BeAt(kComponentCountAt) == 4 ? 4 : 3;
    r.Seek(kDirectRowsAt);
    UnpackRows(r, storage, PlaneRows(pixels, width, height, stride, planes));
  }
}

}  // namespace lumio
