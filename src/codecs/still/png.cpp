/*
 * Turns a PNG file in memory into a decoded picture. The chunk walk fills in header, palette and
 * transparency first; then the picture is planned, both slots are requested, and headers, palette
 * and rows are written in that order. Each refusal returns before the first byte goes into the
 * picture slot, so from there on the answer is kPngDecoded. The row decoder gets the compressed
 * data through a PngImageData that starts at the offset the walk found.
 */
#include "codecs/still/png.h"

#include <cstring>

#include "base/byte_reader.h"
#include "base/picture.h"
#include "codecs/still/png_chunks.h"
#include "codecs/still/png_pixels.h"
#include "codecs/still/png_rows.h"

namespace lumio {
namespace {

constexpr uint32_t kPaletteEntries = 256;

// Writes the 256 palette entries, each PLTE colour composited over black at its tRNS alpha and
// the entries past the PLTE black. Answers the darkest entry, the fill for rows not decoded.
uint8_t WritePalette(const PngChunks& chunks, uint8_t* palette) {
  // Blackens the entries past the PLTE and zeroes the fourth byte of each entry, which the loop
  // leaves alone.
  std::memset(palette, 0, 4 * kPaletteEntries);
  uint32_t darkest = 0;
  // One above the largest sum, 765, so entry 0 is taken even when it is white. The strict
  // comparison below keeps the first of equally dark entries.
  uint32_t darkestSum = 3 * 255 + 1;
  for (uint32_t i = 0; i < kPaletteEntries; ++i) {
    uint8_t* entry = palette + 4 * i;
    if (i < chunks.palette.count) {
      const uint8_t* rgb = chunks.palette.rgb[i];
      const uint8_t alpha = chunks.transparency.alpha[i];
      // PLTE colours are stored red first, picture entries blue first.
      entry[0] = OverBlack(rgb[2], alpha);
      entry[1] = OverBlack(rgb[1], alpha);
      entry[2] = OverBlack(rgb[0], alpha);
    }
    const uint32_t sum = uint32_t{entry[0]} + entry[1] + entry[2];
    if (sum < darkestSum) {
      darkest = i;
      darkestSum = sum;
    }
  }
  return static_cast<uint8_t>(darkest);
}

}  // namespace

int LoadPng(BufferSlots& slots, const uint8_t* data, size_t size) {
  const ByteReader file(data, size, ByteOrder::Big);
  PngChunks chunks;
  if (const int result = ReadPngChunks(file, chunks); result != kPngDecoded) return result;
  const PngHeader& header = chunks.header;
  const bool indexed = header.colourType == kPngIndexed;
  const uint16_t bits = indexed ? 8 : 24;
  const auto layout =
      PlanPicture(header.width, header.height, bits, indexed ? kPaletteEntries : 0);
  const uint64_t scratchBytes = PngScratchBytes(header);
  if (!layout || scratchBytes > kMaxPictureBytes) return kPngNoPicture;
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (picture == nullptr) return kPngNoPicture;
  uint8_t* scratch = slots.GetSlot(SlotId::Conversion, scratchBytes);
  if (scratch == nullptr) return kPngNoPicture;

  WritePictureHeaders(picture, *layout, static_cast<int32_t>(header.width),
                      static_cast<int32_t>(header.height), bits);
  // The fill is a pixel byte: 0 is black in a 24-bit picture, but in an indexed one it is an
  // index, whose colour need not be black.
  const uint8_t fill = indexed ? WritePalette(chunks, picture + kHeadersSize) : 0;
  PngImageData imageData(file, chunks.firstImageData);
  DecodePngRows(header, ChoosePngPixelOutput(header, chunks.transparency), imageData, scratch,
                PictureHeader(picture), fill);
  return kPngDecoded;
}

}  // namespace lumio
