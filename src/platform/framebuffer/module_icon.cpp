/*
 * Turns the bytes of an icon file into top-down, straight-alpha pixels. ReadIcon walks the
 * directory and hands each entry whose byte range fits the file to ReadEntryImage, which accepts
 * or refuses it from its info header alone. The first accepted image is returned, so directory
 * order decides between several usable ones.
 */
#include "platform/framebuffer/module_icon.h"

#include "base/byte_order.h"

namespace lumio {
namespace {

constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
constexpr size_t kInfoHeader = 40;

// The image of one directory entry, an info header with doubled height (colour rows, then
// the AND mask rows) followed by the rows, bottom-up.
std::optional<IconImage> ReadEntryImage(std::span<const uint8_t> image) {
  if (image.size() < kInfoHeader) return std::nullopt;
  const uint8_t* info = image.data();
  const uint32_t infoSize = LoadLe32(info);
  const int32_t width = static_cast<int32_t>(LoadLe32(info + 4));
  const int32_t height = static_cast<int32_t>(LoadLe32(info + 8));
  const uint16_t bits = LoadLe16(info + 14);
  const uint32_t compression = LoadLe32(info + 16);
  // The stored height covers colour and mask rows, so a 32-pixel icon must say 64; a negative
  // height is refused too, which is why the rows below can be taken as bottom-up.
  if (width != kIconSize || height != 2 * kIconSize || compression != 0) return std::nullopt;
  if (bits != 32 && bits != 24) return std::nullopt;
  if (infoSize < kInfoHeader || infoSize > image.size()) return std::nullopt;

  // Rows are padded to four bytes: 128 for 32-bit and 96 for 24-bit colour, and 4 for the one-bit
  // mask.
  const size_t colourStride = (kIconSize * bits / 8 + 3) / 4 * 4;
  const size_t maskStride = (kIconSize + 31) / 32 * 4;
  const size_t colourBytes = colourStride * kIconSize;
  // The check above keeps infoSize within the image, so this subtraction cannot wrap.
  if (image.size() - infoSize < colourBytes + maskStride * kIconSize) return std::nullopt;
  const uint8_t* colour = image.data() + infoSize;
  const uint8_t* mask = colour + colourBytes;

  bool anyAlpha = false;
  IconImage icon;
  for (int y = 0; y < kIconSize; ++y) {
    const size_t row = static_cast<size_t>(kIconSize - 1 - y);
    for (int x = 0; x < kIconSize; ++x) {
      const uint8_t* p = colour + row * colourStride + static_cast<size_t>(x) * (bits / 8);
      IconPixel& out = icon[static_cast<size_t>(y * kIconSize + x)];
      out = {p[2], p[1], p[0], bits == 32 ? p[3] : uint8_t{0}};
      anyAlpha = anyAlpha || out.a != 0;
    }
  }
  if (anyAlpha) return icon;
  // No alpha channel in use: a set AND-mask bit marks a transparent pixel.
  for (int y = 0; y < kIconSize; ++y) {
    const uint8_t* maskRow = mask + static_cast<size_t>(kIconSize - 1 - y) * maskStride;
    for (int x = 0; x < kIconSize; ++x) {
      // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
      const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
      icon[static_cast<size_t>(y * kIconSize + x)].a = transparent ? 0 : 255;
    }
  }
  return icon;
}

}  // namespace

std::optional<IconImage> ReadIcon(std::span<const uint8_t> file) {
  if (file.size() < kDirectoryHeader) return std::nullopt;
  if (LoadLe16(file.data()) != 0 || LoadLe16(file.data() + 2) != 1) return std::nullopt;
  const size_t count = LoadLe16(file.data() + 4);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kDirectoryHeader + i * kDirectoryEntry;
    if (at + kDirectoryEntry > file.size()) return std::nullopt;
    const uint8_t* entry = file.data() + at;
    const uint32_t bytes = LoadLe32(entry + 8);
    const uint32_t offset = LoadLe32(entry + 12);
    // Comparing with the space left after offset avoids an overflowing sum. A bad entry is only
    // skipped, whereas a cut directory ends the search.
    if (offset > file.size() || bytes > file.size() - offset) continue;
    if (auto icon = ReadEntryImage(file.subspan(offset, bytes))) return icon;
  }
  return std::nullopt;
}

}  // namespace lumio
