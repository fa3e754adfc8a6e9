#include "codecs/director/director_bitmap.h"

#include <algorithm>
#include <cstring>

#include "base/picture.h"

namespace lumio {
namespace {

// How a depth is stored in the bitmap data and laid out in the picture.
struct MemberLayout {
  uint16_t outputBits = 0;
  uint32_t paletteEntries = 0;  // in the picture
  uint32_t coloursUsed = 0;     // the colour count field
  uint32_t tableEntries = 0;    // palette entries that carry colours
  uint32_t packedRow = 0;       // bytes of one data row (one plane of w bytes: plane formats)
  uint32_t planes = 1;          // above 1: one plane of w bytes per component
};

MemberLayout LayoutOf(int32_t depth, uint32_t w) {
  switch (depth) {
    case 1:
      return {1, 2, 2, 2, (w + 15) / 16 * 2, 1};
    case 2:
      return {4, 16, 16, 4, (w + 7) / 8 * 2, 1};
    case 4:
      return {4, 16, 16, 16, (w + 3) / 4 * 2, 1};
    case 8:
      return {8, 256, 256, 256, (w + 1) / 2 * 2, 1};
    case 16:
      return {24, 0, 0, 0, w, 2};
    case 24:
      return {24, 0, 0, 0, w, 3};
    default:
      return {24, 0, 0, 0, w, 4};
  }
}

// The picture byte of pixel x that plane p of a plane format goes to: depth 16 keeps the high
// and low bytes in bytes 0 and 1 for the conversion; depths 24 and 32 put red, green, blue
// into bytes 2, 1, 0 (depth 32's first plane is not kept).
int PlaneTarget(int32_t depth, uint32_t plane) {
  if (depth == 16) return static_cast<int>(plane);
  if (depth == 24) return 2 - static_cast<int>(plane);
  return plane == 0 ? -1 : 3 - static_cast<int>(plane);
}

// Writes bytes of row k (from the top) of a plane or byte format into the picture.
class RowWriter {
 public:
  RowWriter(const PictureHeader& picture, int32_t depth, uint32_t limit)
      : picture_(picture), depth_(depth), limit_(limit) {}

  // count bytes starting at column x of plane; src null: count copies of value.
  void Put(uint32_t k, uint32_t plane, uint64_t x, const uint8_t* src, uint8_t value,
           uint64_t count) const {
    if (x >= limit_) return;
    const uint32_t kept = static_cast<uint32_t>(std::min<uint64_t>(count, limit_ - x));
    uint8_t* row = picture_.RowFromTop(static_cast<int32_t>(k));
    if (depth_ <= 8) {
      if (src) {
        std::memcpy(row + x, src, kept);
      } else {
        std::memset(row + x, value, kept);
      }
      return;
    }
    const int target = PlaneTarget(depth_, plane);
    if (target < 0) return;
    uint8_t* p = row + 3 * x + target;
    for (uint32_t i = 0; i < kept; ++i) p[3 * i] = src ? src[i] : value;
  }

 private:
  const PictureHeader& picture_;
  int32_t depth_;
  uint32_t limit_;
};

// PackBits: a control byte b of 0 to 127 copies the next b + 1 bytes, -1 to -128 repeats the
// next byte 1 - b times. Every byte produced advances the column; only columns below the limit
// are kept, and a run never continues into the next row (or plane): once the column reaches the
// row's end the next plane or row begins. Stops at the end of the data or after the last row.
void UnpackRows(const uint8_t* data, uint32_t n, const MemberLayout& layout, uint32_t rows,
                const RowWriter& writer) {
  const uint32_t rowEnd = layout.packedRow;
  uint32_t pos = 0, k = 0, plane = 0;
  uint64_t x = 0;
  while (pos < n && k < rows) {
    const int8_t b = static_cast<int8_t>(data[pos++]);
    uint64_t produced;
    if (b >= 0) {
      produced = std::min<uint32_t>(static_cast<uint32_t>(b) + 1, n - pos);
      writer.Put(k, plane, x, data + pos, 0, produced);
      pos += static_cast<uint32_t>(produced);
    } else {
      if (pos == n) break;
      produced = static_cast<uint64_t>(1 - b);
      writer.Put(k, plane, x, nullptr, data[pos++], produced);
    }
    x += produced;
    if (x >= rowEnd) {
      x = 0;
      if (++plane >= layout.planes) {
        plane = 0;
        ++k;
      }
    }
  }
}

void CopyRows(const uint8_t* data, const MemberLayout& layout, int32_t depth, uint32_t w,
              uint32_t h, const PictureHeader& picture) {
  for (uint32_t k = 0; k < h; ++k) {
    uint8_t* row = picture.RowFromTop(static_cast<int32_t>(k));
    if (depth == 16) {
      const uint8_t* src = data + static_cast<size_t>(k) * 2 * w;
      for (uint32_t x = 0; x < w; ++x) {
        row[3 * x] = src[2 * x];
        row[3 * x + 1] = src[2 * x + 1];
      }
    } else {
      const uint8_t* src = data + static_cast<size_t>(k) * layout.packedRow;
      std::memcpy(row, src, depth == 8 ? w : layout.packedRow);
    }
  }
}

// 5 bits a component, red highest; bit 15 is not used.
void ConvertDepth16(const PictureHeader& picture, uint32_t w, uint32_t h) {
  for (uint32_t k = 0; k < h; ++k) {
    uint8_t* p = picture.RowFromTop(static_cast<int32_t>(k));
    for (uint32_t x = 0; x < w; ++x, p += 3) {
      const uint32_t v = (static_cast<uint32_t>(p[0]) << 8) | p[1];
      p[0] = static_cast<uint8_t>((v & 31) * 8);
      p[1] = static_cast<uint8_t>(((v >> 5) & 31) * 8);
      p[2] = static_cast<uint8_t>(((v >> 10) & 31) * 8);
    }
  }
}

// Each row's 2-bit pixels become 4-bit ones, from the row's end backwards so that no byte is
// overwritten before it is read.
void WidenDepth2(const PictureHeader& picture, uint32_t packedRow, uint32_t h) {
  for (uint32_t k = 0; k < h; ++k) {
    uint8_t* row = picture.RowFromTop(static_cast<int32_t>(k));
    for (uint32_t j = packedRow; j-- > 0;) {
      const uint8_t s = row[j];
      row[2 * j] = static_cast<uint8_t>(((s >> 6) << 4) | ((s >> 4) & 3));
      row[2 * j + 1] = static_cast<uint8_t>((((s >> 2) & 3) << 4) | (s & 3));
    }
  }
}

void WritePalette(const PictureHeader& picture, const BitmapMemberRecord& record,
                  const MemberLayout& layout, const ColourTableBuffer* colours,
                  MemberSource source) {
  uint32_t rgb[256];
  if (colours) {
    for (uint32_t i = 0; i < layout.tableEntries; ++i) rgb[i] = colours->Rgb(i);
  } else {
    BuiltInPalette(record.depth, record.paletteId, source, rgb);
  }
  uint8_t* entry = picture.Palette();
  for (uint32_t i = 0; i < layout.tableEntries; ++i, entry += 4) {
    entry[0] = static_cast<uint8_t>(rgb[i]);
    entry[1] = static_cast<uint8_t>(rgb[i] >> 8);
    entry[2] = static_cast<uint8_t>(rgb[i] >> 16);
  }
}

// Reads the bitmap data chunk whole into the file slot; null when it cannot be read.
const uint8_t* ReadBitmapData(BufferSlots& slots, FileWindow& window, ByteOrder order,
                              uint32_t location, uint32_t& size) {
  static constexpr uint8_t kNoData[1] = {0};
  uint8_t header[8];
  if (window.ReadAt(location, header, 8) != WindowRead::Ok) return nullptr;
  size = Load32(header + 4, order);
  if (!window.Holds(static_cast<uint64_t>(location) + 8, size)) return nullptr;
  if (size == 0) return kNoData;
  uint8_t* data = slots.GetSlot(SlotId::File, size);
  if (!data || window.ReadAt(static_cast<uint64_t>(location) + 8, data, size) != WindowRead::Ok) {
    return nullptr;
  }
  return data;
}

}  // namespace

int DecodeMember(BufferSlots& slots, ReadableFile& file, ByteOrder order,
                 const BitmapMemberRecord& record, ColourTableBuffer* colours,
                 MemberSource source) {
  FileWindow window(file);
  window.Limit(record.containerEnd);
  uint32_t n = 0;
  const uint8_t* data = ReadBitmapData(slots, window, order, record.bitmapDataLocation, n);
  if (!data) return kMemberDataUnreadable;

  const uint32_t w = static_cast<uint32_t>(std::max(record.width, 0));
  const uint32_t h = static_cast<uint32_t>(std::max(record.height, 0));
  const MemberLayout layout = LayoutOf(record.depth, w);
  const auto plan = PlanPicture(w, h, layout.outputBits, layout.paletteEntries);
  if (!plan) return kMemberTooLarge;
  uint8_t* block = slots.GetSlot(SlotId::Picture, plan->totalBytes);
  if (!block) return kMemberTooLarge;
  // A table whose header cannot be read would leave an earlier file's colours in the buffer:
  // the built-in palette is used instead.
  if (colours && record.colourTableLocation != 0 &&
      !LoadColourTable(window, order, record.colourTableLocation, *colours)) {
    colours = nullptr;
  }

  std::memset(block, 0, plan->totalBytes);
  WritePictureHeaders(block, *plan, static_cast<int32_t>(w), static_cast<int32_t>(h),
                      layout.outputBits);
  PictureHeader picture(block);
  picture.SetColoursUsed(layout.coloursUsed);
  if (layout.tableEntries > 0) WritePalette(picture, record, layout, colours, source);

  const uint64_t rowBytes = layout.planes > 1 ? 2ull * w : layout.packedRow;
  const bool packed = layout.planes > 2 || n < rowBytes * h;
  if (packed) {
    const uint32_t limit = record.depth <= 4 ? layout.packedRow : w;
    UnpackRows(data, n, layout, h, RowWriter(picture, record.depth, limit));
  } else {
    CopyRows(data, layout, record.depth, w, h, picture);
  }
  if (record.depth == 16) ConvertDepth16(picture, w, h);
  if (record.depth == 2) WidenDepth2(picture, layout.packedRow, h);
  return kMemberDecoded;
}

}  // namespace lumio
