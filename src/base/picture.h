// The in-memory picture forms every decoder hands on: a packed device-independent bitmap with a
// 14-byte file header and a 40-byte info header. A decoded picture has 1, 4, 8 or 24 bits per
// pixel (a palette of 4-byte blue-green-red-reserved entries at offset 54 below 24 bits); a
// working image always has 24 bits and its pixels at offset 54. Rows are bottom-up and padded
// to 4 bytes. Fields are little-endian and read and written by name through PictureHeader.
//
// Rule for every decoder: a picture below 24 bits carries a full palette of 2^bits entries
// (unused ones zero), so any pixel index finds its entry inside the block.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "base/byte_order.h"

namespace lumio {

inline constexpr uint32_t kFileHeaderSize = 14;
inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;  // 54

// The largest picture block the saver will make, headers and palette included. Larger
// pictures are refused like a failed allocation. 512 MiB holds a 24-bit picture of about
// 178 megapixels (for example 16384 x 10922).
inline constexpr uint64_t kMaxPictureBytes = 512ull << 20;

// Bytes of one row padded to 4 bytes: ((width * bits + 31) / 32) * 4, in 64 bits.
inline constexpr uint64_t RowStride(uint64_t width, uint32_t bitsPerPixel) {
  return ((width * bitsPerPixel + 31) / 32) * 4;
}

struct PictureLayout {
  uint32_t stride = 0;       // bytes per row
  uint32_t pixelOffset = 0;  // 54 + 4 * palette entries
  uint32_t totalBytes = 0;   // pixelOffset + stride * height
};

// The layout of a width x height picture at bitsPerPixel with paletteEntries palette entries,
// or nothing when a dimension is not positive or the block would exceed kMaxPictureBytes. This
// is the one way a picture buffer is sized.
std::optional<PictureLayout> PlanPicture(int64_t width, int64_t height, uint32_t bitsPerPixel,
                                         uint32_t paletteEntries = 0);

// Named access to the two headers at the start of a picture block: PictureHeader reads and
// writes them, PictureView only reads a picture it must not change (what the presenters and
// the displays are handed).
template <class Byte>
class BasicPictureHeader {
  static constexpr bool kWritable = !std::is_const_v<Byte>;

 public:
  explicit BasicPictureHeader(Byte* block) : p_(block) {}

  uint32_t TotalSize() const { return LoadLe32(p_ + 2); }
  uint32_t PixelOffset() const { return LoadLe32(p_ + 10); }
  uint32_t InfoSize() const { return LoadLe32(p_ + 14); }
  int32_t Width() const { return static_cast<int32_t>(LoadLe32(p_ + 18)); }
  int32_t Height() const { return static_cast<int32_t>(LoadLe32(p_ + 22)); }
  uint16_t BitsPerPixel() const { return LoadLe16(p_ + 28); }
  uint32_t ColoursUsed() const { return LoadLe32(p_ + 46); }
  uint32_t Stride() const {
    return static_cast<uint32_t>(RowStride(static_cast<uint32_t>(Width()), BitsPerPixel()));
  }
  Byte* Palette() const { return p_ + kHeadersSize; }
  Byte* Pixels() const { return p_ + PixelOffset(); }
  // Row y counted from the top of the picture (rows are stored bottom-up).
  Byte* RowFromTop(int32_t y) const {
    return Pixels() + static_cast<uint64_t>(Height() - 1 - y) * Stride();
  }

  void SetTotalSize(uint32_t v) requires kWritable { StoreLe32(p_ + 2, v); }
  void SetPixelOffset(uint32_t v) requires kWritable { StoreLe32(p_ + 10, v); }
  void SetWidth(int32_t v) requires kWritable { StoreLe32(p_ + 18, static_cast<uint32_t>(v)); }
  void SetHeight(int32_t v) requires kWritable { StoreLe32(p_ + 22, static_cast<uint32_t>(v)); }
  void SetColoursUsed(uint32_t v) requires kWritable { StoreLe32(p_ + 46, v); }

  Byte* Block() const { return p_; }

 private:
  Byte* p_;
};

using PictureHeader = BasicPictureHeader<uint8_t>;
using PictureView = BasicPictureHeader<const uint8_t>;

// Writes both headers of a picture with the given layout: "BM", total size, pixel offset,
// info size 40, width, height, 1 plane, bitsPerPixel, every other field 0. The palette and
// pixels are left as they are.
void WritePictureHeaders(uint8_t* block, const PictureLayout& layout, int32_t width,
                         int32_t height, uint16_t bitsPerPixel);

}  // namespace lumio
