/*
 * Turns palette pictures into 24-bit ones so that later stages handle a single pixel format. A
 * 24-bit input is handed back as it is, so the result may alias the decoded picture; other inputs
 * are expanded row by row into a separate slot, each index looked up in the four-byte palette
 * entries.
 */
#include "pipeline/working_image.h"

#include <cstring>

#include "base/picture.h"

namespace lumio {
namespace {

void CopyEntry(const uint8_t* palette, unsigned index, uint8_t* out) {
  const uint8_t* entry = palette + 4 * index;
  out[0] = entry[0];
  out[1] = entry[1];
  out[2] = entry[2];
}

void ExpandRow(const uint8_t* in, const uint8_t* palette, uint16_t bits, int32_t width,
               uint8_t* out) {
  switch (bits) {
    case 1:
      // The leftmost pixel is the highest bit: j = 10 reads byte 1 shifted right by 5.
      for (int32_t j = 0; j < width; ++j)
        CopyEntry(palette, (in[j >> 3] >> (7 - (j & 7))) & 1u, out + 3 * j);
      break;
    case 4:
      for (int32_t j = 0; j < width; ++j) {
        const uint8_t pair = in[j >> 1];
        // Even pixels take the high four bits: byte 0x3A gives index 3, then 10.
        CopyEntry(palette, (j & 1) ? pair & 0x0Fu : pair >> 4, out + 3 * j);
      }
      break;
    default:
      for (int32_t j = 0; j < width; ++j) CopyEntry(palette, in[j], out + 3 * j);
      break;
  }
}

}  // namespace

uint8_t* MakeWorkingImage(BufferSlots& slots, uint8_t* decoded) {
  const PictureHeader in(decoded);
  const uint16_t bits = in.BitsPerPixel();
  if (bits == 24) return decoded;
  const int32_t width = in.Width();
  const int32_t height = in.Height();
  const auto layout = PlanPicture(width, height, 24);
  if (!layout) return nullptr;
  uint8_t* out = slots.GetSlot(SlotId::Conversion, layout->totalBytes);
  if (!out) return nullptr;
  WritePictureHeaders(out, *layout, width, height, 24);
  uint8_t* pixels = out + kHeadersSize;
  // Clears padding as well as pixels.
  if (bits != 1 && bits != 4 && bits != 8) {
    std::memset(pixels, 0, static_cast<size_t>(layout->stride) * height);
    return out;
  }
  const uint8_t* source = in.Pixels();
  const uint32_t sourceStride = in.Stride();
  // Five pixels fill 15 bytes, leaving one padding byte to clear.
  const size_t rowBytes = 3 * static_cast<size_t>(width);
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* target = pixels + static_cast<size_t>(row) * layout->stride;
    ExpandRow(source + static_cast<size_t>(row) * sourceStride, in.Palette(), bits, width, target);
    std::memset(target + rowBytes, 0, layout->stride - rowBytes);  // equal pictures, equal bytes
  }
  return out;
}

}  // namespace lumio
