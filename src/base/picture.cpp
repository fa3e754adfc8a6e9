/*
 * Plans the size of a picture block in checked 64-bit arithmetic, then writes the headers that
 * describe that plan.
 */
#include "base/picture.h"

#include <cstring>

namespace lumio {

std::optional<PictureLayout> PlanPicture(int64_t width, int64_t height, uint32_t bitsPerPixel,
                                         uint32_t paletteEntries) {
  // The limits keep every product in 64 bits: width * bits stays below 2^37, and the stride is
  // checked against the cap before it is multiplied by the height.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  if (bitsPerPixel == 0 || bitsPerPixel > 32 || paletteEntries > 256) return std::nullopt;
  // A 24-bit row 5 pixels wide has 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes with one of
  // padding.
  const uint64_t stride = RowStride(static_cast<uint64_t>(width), bitsPerPixel);
  const uint64_t offset = kHeadersSize + 4ull * paletteEntries;
  if (stride > kMaxPictureBytes) return std::nullopt;
  const uint64_t pixels = stride * static_cast<uint64_t>(height);
  // The offset is at most 54 + 4 * 256 = 1078, so the subtraction cannot wrap. Passing it keeps
  // the total within 512 MiB, which makes the 32-bit casts below lossless.
  if (pixels > kMaxPictureBytes - offset) return std::nullopt;
  return PictureLayout{static_cast<uint32_t>(stride), static_cast<uint32_t>(offset),
                       static_cast<uint32_t>(offset + pixels)};
}

void WritePictureHeaders(uint8_t* block, const PictureLayout& layout, int32_t width,
                         int32_t height, uint16_t bitsPerPixel) {
  std::memset(block, 0, kHeadersSize);
  block[0] = 'B';
  block[1] = 'M';
  StoreLe32(block + 2, layout.totalBytes);
  StoreLe32(block + 10, layout.pixelOffset);
  StoreLe32(block + 14, kInfoHeaderSize);
  StoreLe32(block + 18, static_cast<uint32_t>(width));
  // A positive height marks the rows as bottom-up in this format.
  StoreLe32(block + 22, static_cast<uint32_t>(height));
  StoreLe16(block + 26, 1);
  StoreLe16(block + 28, bitsPerPixel);
}

}  // namespace lumio
