// Uncompressed BMP pixel rows. Rows are read in file order and written to their output row;
// bytes beyond the end of the file leave their pixels 0.
#include <bit>
#include <cstring>

#include "base/picture.h"
#include "codecs/still/bmp_layout.h"

namespace lumio {
namespace {

// Calls convert once per stored row with the bytes present and the output row. Near the end of the
// file the bytes may be fewer than a full row, or none, so convert must check their size and clear
// what it does not write.
template <typename ConvertRow>
void ForEachRow(const BmpHeader& header, const ByteReader& file, const BmpTarget& target,
                ConvertRow convert) {
  // The input stride follows the file's bit count, while target.stride follows the output's; the
  // two differ for 16- and 32-bit files.
  const uint64_t inStride = RowStride(static_cast<uint64_t>(header.width), header.bitCount);
  for (int64_t row = 0; row < header.height; ++row) {
    const ByteReader bytes =
        file.ViewUpTo(header.pixelOffset + static_cast<uint64_t>(row) * inStride, inStride);
    convert(bytes, target.Row(OutputRow(header, static_cast<uint64_t>(row))));
  }
}

// Down and up shifts that move a mask's field so that its top bit lands in bit 7 (fields wider
// than 8 bits keep their low 8 bits).
struct FieldShift {
  unsigned down;
  unsigned up;
};
// The mask must not be 0: countr_zero would give 32, and shifting a 32-bit value by 32 is
// undefined. For 0x7C00, down is 10, low is 0x1F with 5 bits, and up is 3.
FieldShift ShiftFor(uint32_t mask) {
  const unsigned down = static_cast<unsigned>(std::countr_zero(mask));
  const uint32_t low = (mask >> down) & 0xFFu;
  return {down, 8u - static_cast<unsigned>(std::bit_width(low))};
}
// Bits of higher fields survive the down shift and are dropped by the cast. Green of 0x7FFF under
// mask 0x03E0 gives 0x3FF, then 0x1FF8, then 0xF8, so a full 5-bit field becomes 248, not 255.
uint8_t Field(uint32_t pixel, FieldShift shift) {
  return static_cast<uint8_t>((pixel >> shift.down) << shift.up);
}

constexpr uint32_t kDefaultRedMask = 0x7C00;
constexpr uint32_t kDefaultGreenMask = 0x03E0;
constexpr uint32_t kDefaultBlueMask = 0x001F;
// Masks follow a 40-byte info header when the pixels start this far behind the file header.
constexpr uint32_t kMaskedInfoSpan = 52;

// Replaces a zero mask, which ShiftFor cannot take; each channel falls back on its own.
uint32_t MaskOrDefault(uint32_t mask, uint32_t fallback) { return mask ? mask : fallback; }

}  // namespace

// Input and output have the same bit count here, so a stored row is no longer than the target's
// stride.
void CopyBmpRows(const BmpHeader& header, const ByteReader& file, const BmpTarget& target) {
  const size_t sampleBytes = 3 * static_cast<size_t>(header.width);
  const bool invert = header.invertedComponents && header.bitCount == 24;
  ForEachRow(header, file, target, [&](const ByteReader& row, uint8_t* out) {
    std::memcpy(out, row.Data(), row.Size());
    std::memset(out + row.Size(), 0, target.stride - row.Size());
    if (!invert) return;
    // Only sample bytes that came from the file are complemented; padding and missing pixels stay
    // 0. With width 3 and 5 bytes present, 5 of the 9 sample bytes are flipped.
    const size_t present = row.Size() < sampleBytes ? row.Size() : sampleBytes;
    for (size_t k = 0; k < present; ++k) out[k] = static_cast<uint8_t>(255 - out[k]);
  });
}

void ConvertBmpRows16(const BmpHeader& header, const ByteReader& file, const BmpTarget& target) {
  uint32_t red = kDefaultRedMask, green = kDefaultGreenMask, blue = kDefaultBlueMask;
  // The span of 52 is the 40-byte info header plus three 4-byte masks. Pixels at offset 66 give 66
  // - 14 = 52 and the masks are read; pixels at 54 behind a 40-byte header give 40 and the
  // defaults stay.
  if (header.infoSize >= kBmpV4HeaderSize ||
      header.pixelOffset - kFileHeaderSize >= kMaskedInfoSpan) {
    red = MaskOrDefault(file.U32LeAt(14 + 40), kDefaultRedMask);
    green = MaskOrDefault(file.U32LeAt(14 + 44), kDefaultGreenMask);
    blue = MaskOrDefault(file.U32LeAt(14 + 48), kDefaultBlueMask);
  }
  const FieldShift r = ShiftFor(red), g = ShiftFor(green), b = ShiftFor(blue);
  const size_t width = static_cast<size_t>(header.width);
  ForEachRow(header, file, target, [&](const ByteReader& row, uint8_t* out) {
    // Counts whole pixels only, so a lone last byte of a cut row is ignored and its pixel is
    // cleared below.
    const size_t count = row.Size() / 2 < width ? row.Size() / 2 : width;
    for (size_t j = 0; j < count; ++j) {
      const uint32_t pixel = LoadLe16(row.Data() + 2 * j);
      out[3 * j] = Field(pixel, b);
      out[3 * j + 1] = Field(pixel, g);
      out[3 * j + 2] = Field(pixel, r);
    }
    std::memset(out + 3 * count, 0, target.stride - 3 * count);
  });
}

void ConvertBmpRows32(const BmpHeader& header, const ByteReader& file, const BmpTarget& target) {
  // XOR with 255 equals 255 minus the sample, and XOR with 0 changes nothing, so one loop serves
  // both cases. The fourth byte of each pixel is not read.
  const uint8_t flip = header.invertedComponents ? 255 : 0;
  const size_t width = static_cast<size_t>(header.width);
  ForEachRow(header, file, target, [&](const ByteReader& row, uint8_t* out) {
    const size_t count = row.Size() / 4 < width ? row.Size() / 4 : width;
    for (size_t j = 0; j < count; ++j) {
      for (size_t c = 0; c < 3; ++c) out[3 * j + c] = row.Data()[4 * j + c] ^ flip;
    }
    std::memset(out + 3 * count, 0, target.stride - 3 * count);
  });
}

}  // namespace lumio
