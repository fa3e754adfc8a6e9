// What the strip loops of the decoder share: where strip i is, the rows each strip holds, and
// the staging block they need.
#pragma once

#include <cstdint>
#include <optional>

#include "base/byte_reader.h"
#include "base/slots.h"
#include "codecs/still/tiff.h"

namespace lumio {

// The bytes of strip i, cut to the end of the file; nothing when its entries are missing or it
// starts at or past the end.
std::optional<ByteReader> LocateTiffStrip(const ByteReader& file, const TiffStripPlan& plan,
                                          uint32_t i);

// Rows of each strip but perhaps the last: RowsPerStrip, or the whole picture.
int32_t StripRows(const TiffStripPlan& plan);

// The JPEG table stream without its EOI; empty when the file has none.
ByteReader TiffJpegTables(const ByteReader& file, const TiffField& tables);

// Bytes of the staging block the plan needs (0 for none): the stored rows of one strip (staged
// layouts, and Deflate, which inflates a strip in one piece), or the JPEG table stream and the
// largest strip.
uint64_t TiffStagingBytes(const ByteReader& file, const TiffStripPlan& plan);

// False when the first strip's JPEG frame is one the JPEG decoder does not decode (its layout,
// precision or coding), so the picture would stay black.
bool TiffJpegLayoutDecodable(const ByteReader& file, const TiffStripPlan& plan);

// JPEG strips into the 24-bit rows at pixels; rows no strip reaches are left as they are.
void DecodeTiffJpegStrips(BufferSlots& slots, const ByteReader& file, const TiffStripPlan& plan,
                          uint8_t* pixels, uint8_t* staging);

}  // namespace lumio
