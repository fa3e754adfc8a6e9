// JPEG strips: each strip is a JPEG stream of the strip's rows, usually without the tables,
// which the file keeps once in its JPEGTables stream. The table stream (without its EOI) and
// the strip's stream (without its SOI) are put one after the other in the staging block and
// decoded by the JPEG decoder straight into the strip's rows, its components taken as the
// photometric tag says: red, green and blue, or YCbCr.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/picture.h"
#include "codecs/jpeg/jpeg_tiff_entry.h"
#include "codecs/still/tiff_file.h"
#include "codecs/still/tiff_strips.h"

namespace lumio {
namespace {

// Writers' table streams hold a few tables, under 2 KiB. A larger one is not used: it is parsed
// again for every strip.
constexpr uint32_t kMostTableBytes = 8 * 1024;

bool StartsWith(const ByteReader& bytes, size_t at, uint8_t marker) {
  return bytes.Holds(at, 2) && bytes.U8At(at) == 0xFF && bytes.U8At(at + 1) == marker;
}

}  // namespace

ByteReader TiffJpegTables(const ByteReader& file, const TiffField& tables) {  if (!tables.Present() || TiffTypeSize(tables.type) != 1 || tables.valuesAt >= file.Size() ||
      tables.count > kMostTableBytes) {
    return ByteReader(nullptr, 0, file.Order());
  }
  const ByteReader stream = file.ViewUpTo(tables.valuesAt, tables.count);
  const size_t size = stream.Size();
  const bool ends = size >= 2 && StartsWith(stream, size - 2, 0xD9);
  return stream.ViewUpTo(0, ends ? size - 2 : size);
}

bool TiffJpegLayoutDecodable(const ByteReader& file, const TiffStripPlan& plan) {
  const std::optional<ByteReader> strip = LocateTiffStrip(file, plan, 0);
  if (!strip) return true;  // a missing strip is damage, shown black as with other compressions
  const ByteReader tables = TiffJpegTables(file, plan.jpegTables);
  const size_t skip = tables.Size() > 0 && StartsWith(*strip, 0, 0xD8) ? 2 : 0;
  // The frame and scan headers come first in a strip; the rest of it is not needed here.
  constexpr size_t kHeaderBytes = 4096;
  uint8_t headers[kMostTableBytes + kHeaderBytes];
  const size_t part = std::min(strip->Size() - std::min(strip->Size(), skip), kHeaderBytes);
  if (tables.Size() > 0) std::memcpy(headers, tables.Data(), tables.Size());
  if (part > 0) std::memcpy(headers + tables.Size(), strip->Data() + skip, part);
  JpegDecoder decoder{};
  const int result = ReadJpegStreamHeaders(decoder, headers, tables.Size() + part);
  return result != kJpegBadLayout && result != kJpegBadFrame;
}

void DecodeTiffJpegStrips(BufferSlots& slots, const ByteReader& file, const TiffStripPlan& plan,
                          uint8_t* pixels, uint8_t* staging) {
  const ByteReader tables = TiffJpegTables(file, plan.jpegTables);
  const int32_t rowsPerStrip = StripRows(plan);
  JpegDecoder decoder{};
  // The photometric tag, not the stream's markers, says what the components are.
  decoder.components = plan.photometric == kTiffRgb ? JpegComponents::Rgb : JpegComponents::YCbCr;
  int32_t done = 0;  // rows from the top that the strips so far were given
  for (uint32_t i = 0; i < plan.stripCount && done < plan.height; ++i) {
    const std::optional<ByteReader> strip = LocateTiffStrip(file, plan, i);
    if (!strip) break;
    const int32_t rows = std::min(rowsPerStrip, plan.height - done);
    const size_t skip = tables.Size() > 0 && StartsWith(*strip, 0, 0xD8) ? 2 : 0;
    if (strip->Size() <= skip) {
      done += rows;
      continue;
    }
    if (tables.Size() > 0) std::memcpy(staging, tables.Data(), tables.Size());
    std::memcpy(staging + tables.Size(), strip->Data() + skip, strip->Size() - skip);
    uint8_t* regionBottom =
        pixels + static_cast<size_t>(plan.height - done - rows) * plan.stride;
    // A strip the decoder refuses stays black; the strips after it are still shown.
    DecodeJpegIntoRows(decoder, slots, staging, tables.Size() + strip->Size() - skip,
                       regionBottom, plan.width, rows);
    done += rows;
  }
}

}  // namespace lumio
