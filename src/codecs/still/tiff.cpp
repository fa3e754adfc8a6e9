/*
 * Turns a TIFF file in memory into a picture in the picture slot, ruling out what it cannot show
 * before any strip is decoded. LoadTiff takes the byte order from the first two bytes, gathers the
 * directories into one set of tags and reads their values through First and FirstOr. OutputDepth
 * boils the sample layout down to bits per pixel, which then sets the palette size, the picture
 * layout and the strip decoding. The slot is requested only after the tag and layout checks have
 * passed.
 */
#include "codecs/still/tiff.h"

#include <optional>

#include "base/picture.h"
#include "codecs/still/tiff_file.h"
#include "codecs/still/tiff_ifd.h"

namespace lumio {
namespace {

std::optional<uint32_t> First(const ByteReader& file, const TiffField& field) {
  return TiffElement(file, field, 0);
}

// A present field whose value lies outside the file also gives the fallback, so callers cannot
// tell it from an absent one.
uint32_t FirstOr(const ByteReader& file, const TiffField& field, uint32_t fallback) {
  return field.Present() ? First(file, field).value_or(fallback) : fallback;
}

bool IsSupportedCompression(uint32_t compression) {
  return compression == kTiffCompressionNone || compression == kTiffCompressionCcittRle ||
         compression == kTiffCompressionLzw || compression == kTiffCompressionPackBits;
}

// Bits per pixel of the decoded picture, or 0 for sample layouts this decoder does not show:
// anything but one sample of 1, 4 or 8 bits or three 8-bit samples of RGB, colour planes
// stored separately, differenced (predicted) samples and reversed bit order.
uint32_t OutputDepth(const ByteReader& file, const TiffTags& tags, uint32_t photometric,
                     uint32_t compression) {
  const uint32_t samples = tags.bitsPerSample.Present() ? tags.bitsPerSample.count : 1;
  // The fallback 0 makes an unreadable sample count fail, since samples is at least 1 here.
  if (tags.samplesPerPixel.Present() && FirstOr(file, tags.samplesPerPixel, 0) != samples) {
    return 0;
  }
  if (FirstOr(file, tags.predictor, 1) != 1 || FirstOr(file, tags.fillOrder, 1) != 1) return 0;
  const uint32_t bits = FirstOr(file, tags.bitsPerSample, 1);
  if (samples == 3) {
    if (photometric != kTiffRgb || FirstOr(file, tags.planarConfiguration, 1) != 1) return 0;
    for (uint32_t i = 0; i < 3; ++i) {
      if (TiffElement(file, tags.bitsPerSample, i).value_or(0) != 8) return 0;
    }
    // Modified Huffman codes only black and white runs, so it goes with 1-bit samples alone.
    return compression == kTiffCompressionCcittRle ? 0 : 24;
  }
  if (samples != 1 || (bits != 1 && bits != 4 && bits != 8)) return 0;
  return compression == kTiffCompressionCcittRle && bits != 1 ? 0 : bits;
}

}  // namespace

int LoadTiff(BufferSlots& slots, const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) {
    return kTiffNoByteOrderMark;
  }
  const ByteReader file(data, size, data[0] == 'I' ? ByteOrder::Little : ByteOrder::Big);
  if (!file.Holds(2, 2) || file.U16At(2) != 42) return kTiffNotFortyTwo;
  // An offset of 0 yields no tags, so such a file ends at kTiffMissingTag below.
  const uint32_t firstDirectory = file.Holds(4, 4) ? file.U32At(4) : 0;
  const TiffTags tags = ReadTiffDirectories(file, firstDirectory);

  const uint32_t compression = FirstOr(file, tags.compression, kTiffCompressionNone);
  if (!IsSupportedCompression(compression)) return kTiffUnsupportedCompression;

  const auto width = First(file, tags.imageWidth);
  const auto height = First(file, tags.imageLength);
  const auto photometric = First(file, tags.photometric);
  if (!width || !height || !photometric || !First(file, tags.stripOffsets) ||
      !First(file, tags.stripByteCounts)) {
    return kTiffMissingTag;
  }
  const uint32_t bits = OutputDepth(file, tags, *photometric, compression);
  if (bits == 0) return kTiffOutsideSubset;
  const bool mapped = bits != 1 && bits != 24 && *photometric == kTiffPalette;
  // The map holds three 16-bit values for each of the 2^bits colours: 6 << 4 = 96 bytes at 4 bits,
  // 6 << 8 = 1536 at 8.
  if (mapped && (!tags.colourMap.Present() ||
                 !file.Holds(tags.colourMap.valuesAt, uint64_t{6} << bits))) {
    return kTiffMissingTag;
  }

  const uint32_t paletteEntries = bits < 24 ? 1u << bits : 0;
  const auto layout = PlanPicture(*width, *height, bits, paletteEntries);
  if (!layout) return kTiffNoPicture;
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (picture == nullptr) return kTiffNoPicture;

  // A RowsPerStrip of 0 has no meaning; like an absent one it makes the picture one strip.
  const uint32_t rowsPerStrip = FirstOr(file, tags.rowsPerStrip, 0);
  // Rounds up without a sum that could overflow: 100 rows at 32 per strip give 3 + 1 = 4 strips.
  const uint32_t strips = rowsPerStrip == 0 || rowsPerStrip >= *height
                              ? 1
                              : *height / rowsPerStrip + (*height % rowsPerStrip != 0 ? 1 : 0);
  // Reports no result, so a picture cut short by damaged strips still counts as decoded.
  DecodeTiffStrips(file, tags.stripOffsets, tags.stripByteCounts, tags.colourMap.valuesAt,
                   *photometric, compression, strips, picture, layout->pixelOffset, bits,
                   static_cast<int32_t>(*width), static_cast<int32_t>(*height), layout->stride);
  return kTiffDecoded;
}

}  // namespace lumio
