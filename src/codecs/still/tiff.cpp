/*
 * Loads a TIFF from memory into the Picture slot: the byte order and header are checked, the
 * directory tags are read, and a strip plan is built from them, which the strip decoder then
 * carries out. The JPEG check and the staging size both take the plan, so they come after its
 * fields are filled. Unsuitable files are refused before a slot is requested.
 */
#include "codecs/still/tiff.h"

#include <optional>

#include "base/picture.h"
#include "codecs/still/tiff_file.h"
#include "codecs/still/tiff_ifd.h"
#include "codecs/still/tiff_layout.h"
#include "codecs/still/tiff_strips.h"

namespace lumio {
namespace {

std::optional<uint32_t> First(const ByteReader& file, const TiffField& field) {
  return TiffElement(file, field, 0);
}

// The fallback serves both an absent tag and a present one whose first element cannot be read.
uint32_t FirstOr(const ByteReader& file, const TiffField& field, uint32_t fallback) {
  return field.Present() ? First(file, field).value_or(fallback) : fallback;
}

bool IsSupportedCompression(uint32_t compression) {
  switch (compression) {
    case kTiffCompressionNone:
    case kTiffCompressionCcittRle:
    case kTiffCompressionLzw:
    case kTiffCompressionJpeg:
    case kTiffCompressionDeflate:
    case kTiffCompressionPackBits:
    case kTiffCompressionOldDeflate: return true;
    default: return false;
  }
}

}  // namespace

int LoadTiff(BufferSlots& slots, const uint8_t* data, size_t size) {
  // The size test comes first so that both bytes may be read; they must be the same letter, II or
  // MM.
  if (size < 2 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) {
    return kTiffNoByteOrderMark;
  }
  const ByteReader file(data, size, data[0] == 'I' ? ByteOrder::Little : ByteOrder::Big);
  // The number is read in the order just chosen: 2A 00 after II and 00 2A after MM pass, while 00
  // 2A after II reads as 10752 and is refused.
  if (!file.Holds(2, 2) || file.U16At(2) != 42) return kTiffNotFortyTwo;
  const uint32_t firstDirectory = file.Holds(4, 4) ? file.U32At(4) : 0;
  const TiffTags tags = ReadTiffDirectories(file, firstDirectory);

  TiffStripPlan plan;
  plan.compression = FirstOr(file, tags.compression, kTiffCompressionNone);
  if (!IsSupportedCompression(plan.compression)) return kTiffUnsupportedCompression;

  const auto width = First(file, tags.imageWidth);
  const auto height = First(file, tags.imageLength);
  const auto photometric = First(file, tags.photometric);
  // Of the two strip arrays only the first element is tested here.
  if (!width || !height || !photometric || !First(file, tags.stripOffsets) ||
      !First(file, tags.stripByteCounts)) {
    return kTiffMissingTag;
  }
  plan.photometric = *photometric;
  // Fills plan.samples, whose outputBits sizes the colour map, palette and layout below;
  // kTiffDecoded serves as its success answer.
  const int described = DescribeTiffSamples(file, tags, plan.photometric, plan.compression,
                                            plan.samples);
  if (described != kTiffDecoded) return described;
  const uint32_t bits = plan.samples.outputBits;
  const bool mapped = bits != 1 && bits != 24 && plan.photometric == kTiffPalette;
  // A colour map holds 16-bit red, green and blue values for each index, 6 bytes an entry: 96
  // bytes at 4 bits, 1536 at 8.
  if (mapped && (!tags.colourMap.Present() ||
                 !file.Holds(tags.colourMap.valuesAt, uint64_t{6} << bits))) {
    return kTiffMissingTag;
  }

  // Gives 2 entries at 1 bit, 256 at 8 and none at 24; the test also keeps the shift below the
  // width of the type.
  const uint32_t paletteEntries = bits < 24 ? 1u << bits : 0;
  const auto layout = PlanPicture(*width, *height, bits, paletteEntries);
  if (!layout) return kTiffNoPicture;
  plan.width = static_cast<int32_t>(*width);
  plan.height = static_cast<int32_t>(*height);
  plan.stride = layout->stride;
  plan.pixelOffset = layout->pixelOffset;
  plan.stripOffsets = tags.stripOffsets;
  plan.stripByteCounts = tags.stripByteCounts;
  plan.jpegTables = tags.jpegTables;
  plan.colourMapOffset = tags.colourMap.valuesAt;
  // A RowsPerStrip of 0 has no meaning; like an absent one it makes the picture one strip.
  plan.rowsPerStrip = FirstOr(file, tags.rowsPerStrip, 0);
  const uint32_t rowsPerStrip = plan.rowsPerStrip;
  // Rounds up without adding to the height, which could overflow: 100 rows in strips of 30 make 3
  // + 1 = 4 strips, 90 rows make 3.
  plan.stripCount = rowsPerStrip == 0 || rowsPerStrip >= *height
                        ? 1
                        : *height / rowsPerStrip + (*height % rowsPerStrip != 0 ? 1 : 0);

  if (plan.compression == kTiffCompressionJpeg && !TiffJpegLayoutDecodable(file, plan)) {
    return kTiffJpegOutsideSubset;
  }
  uint8_t* picture = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (picture == nullptr) return kTiffNoPicture;
  uint8_t* staging = nullptr;
  // When no staging is needed the second slot is not requested and the decoder gets a null
  // pointer.
  if (const uint64_t stagingBytes = TiffStagingBytes(file, plan); stagingBytes > 0) {
    staging = slots.GetSlot(SlotId::Conversion, stagingBytes);
    if (staging == nullptr) return kTiffNoPicture;
  }
  // No result is taken from the strips, so once both buffers are there the answer is kTiffDecoded.
  DecodeTiffStrips(slots, file, plan, picture, staging);
  return kTiffDecoded;
}

}  // namespace lumio
