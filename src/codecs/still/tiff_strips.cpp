// Headers, palette and strip loop of a TIFF picture.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/rgb_order.h"
#include "codecs/still/tiff.h"
#include "codecs/still/tiff_file.h"
#include "codecs/still/tiff_rows.h"
#include "codecs/still/tiff_strips.h"

namespace lumio {
namespace {

void SetEntry(uint8_t* palette, uint32_t i, uint8_t red, uint8_t green, uint8_t blue) {
  palette[4 * i] = blue;
  palette[4 * i + 1] = green;
  palette[4 * i + 2] = red;
}

void FillPalette(const ByteReader& file, uint32_t colourMapOffset, uint32_t photometric,
                 uint32_t bitsPerPixel, uint8_t* palette) {
  if (bitsPerPixel == 1) {
    const uint8_t zero = photometric == kTiffWhiteIsZero ? 255 : 0;
    SetEntry(palette, 0, zero, zero, zero);
    SetEntry(palette, 1, 255 - zero, 255 - zero, 255 - zero);
    return;
  }
  const uint32_t entries = 1u << bitsPerPixel;
  const bool mapped = photometric == kTiffPalette &&
                      file.Holds(colourMapOffset, uint64_t{6} * entries);
  const uint32_t step = 255 / (entries - 1);  // 17 at 4 bits, 1 at 8 bits
  for (uint32_t i = 0; i < entries; ++i) {
    if (mapped) {
      // High bytes of the red, green and blue arrays of 16-bit values.
      const uint64_t red = colourMapOffset + 2ull * i;
      SetEntry(palette, i, static_cast<uint8_t>(file.U16At(red) >> 8),
               static_cast<uint8_t>(file.U16At(red + 2ull * entries) >> 8),
               static_cast<uint8_t>(file.U16At(red + 4ull * entries) >> 8));
    } else {
      const uint32_t level = photometric == kTiffWhiteIsZero ? entries - 1 - i : i;
      const auto grey = static_cast<uint8_t>(level * step);
      SetEntry(palette, i, grey, grey, grey);
    }
  }
}

// Swaps the first and last byte of each of the four pixels in 12 bytes, as two words.
// Turns red-green-blue into blue-green-red in rows [from, to) counted from the top.
void SwapRedAndBlue(uint8_t* pixels, uint32_t stride, int32_t width, int32_t height,
                    int32_t from, int32_t to) {
#if LUMIO_X86_SIMD
  const bool shuffles = ActiveCpuLevel() >= CpuLevel::Ssse3;
#endif
  for (int32_t y = from; y < to; ++y) {
    uint8_t* p = pixels + static_cast<size_t>(height - 1 - y) * stride;
#if LUMIO_X86_SIMD
    if (shuffles) {
      CopyRgbAsBgrSsse3(p, p, static_cast<size_t>(width));
      continue;
    }
#endif
    CopyRgbAsBgr(p, p, static_cast<size_t>(width));
  }
}

// The strip decoders whose output continues the byte stream of the rows. Deflate goes through
// scratch (scratchBytes) when given one, else straight into the rows (one contiguous run).
bool DecodeStrip(uint32_t compression, const ByteReader& strip, int32_t width, uint8_t* scratch,
                 size_t scratchBytes, TiffRowWriter& rows) {
  const uint8_t* data = strip.Data();
  const size_t size = strip.Size();
  switch (compression) {
    case kTiffCompressionNone: rows.Write(data, size); return true;
    case kTiffCompressionPackBits: return DecodePackBitsStrip(data, size, rows);
    case kTiffCompressionLzw: return DecodeLzwStrip(data, size, rows);
    case kTiffCompressionDeflate:
    case kTiffCompressionOldDeflate:
      return DecodeDeflateStrip(data, size, scratch, scratchBytes, rows);
    case kTiffCompressionCcittRle:
      return DecodeCcittRleStrip(data, size, static_cast<uint32_t>(width), rows);
    default: return false;
  }
}

// Rows stored as the picture holds them, decoded straight into it (Deflate by way of the
// staging block); the predictor is undone and RGB turned into blue-green-red as soon as a strip
// has completed rows, while they are still in the cache.
void DecodeDirectStrips(const ByteReader& file, const TiffStripPlan& plan, uint8_t* pixels,
                        uint32_t rowBytes, uint8_t* staging, size_t stagingBytes) {
  const TiffSamples& s = plan.samples;
  const bool rgb = s.outputBits == 24;
  const auto finishRow = [&](int32_t y, size_t bytes) {
    uint8_t* row = pixels + static_cast<size_t>(plan.height - 1 - y) * plan.stride;
    if (s.differenced) UndoHorizontalDifferencing(row, bytes, s.perPixel, s.bits, s.bigEndian);
  };
  TiffRowWriter rows(pixels, plan.stride, rowBytes, plan.height);
  int32_t finished = 0;
  for (uint32_t i = 0; i < plan.stripCount && !rows.Full(); ++i) {
    const std::optional<ByteReader> strip = LocateTiffStrip(file, plan, i);
    if (!strip) break;
    const bool more =
        DecodeStrip(plan.compression, *strip, plan.width, staging, stagingBytes, rows);
    for (int32_t y = finished; y < rows.RowsDone(); ++y) finishRow(y, rowBytes);
    if (rgb) SwapRedAndBlue(pixels, plan.stride, plan.width, plan.height, finished, rows.RowsDone());
    finished = rows.RowsDone();
    if (!more) break;
  }
  if (rows.Full()) return;
  // The part-written row, and the rows below it in memory, which come after it.
  finishRow(finished, rowBytes - rows.RowSpace());
  if (plan.compression != kTiffCompressionCcittRle) {
    std::memset(rows.Cursor(), 0, rows.RowSpace());
    std::memset(pixels, 0, static_cast<size_t>(rows.Row() - pixels));
  }
  if (rgb) SwapRedAndBlue(pixels, plan.stride, plan.width, plan.height, finished, finished + 1);
}

// Rows stored otherwise (16-bit samples, extra samples): each strip is decoded into the
// staging block, its rows one after the other from the top, which are then converted into the
// picture's rows. A strip's bytes fill its own rows only; rows it leaves undecoded stay zero
// in the cleared picture.
void DecodeStagedStrips(const ByteReader& file, const TiffStripPlan& plan, uint8_t* pixels,
                        uint8_t* staging) {
  const TiffSamples& s = plan.samples;
  const size_t storedBytes = s.StoredRowBytes(static_cast<uint32_t>(plan.width));
  const int32_t rowsPerStrip = StripRows(plan);
  int32_t done = 0;  // rows from the top that the strips so far were given
  for (uint32_t i = 0; i < plan.stripCount && done < plan.height; ++i) {
    const std::optional<ByteReader> strip = LocateTiffStrip(file, plan, i);
    if (!strip) break;
    const int32_t rowsHere = std::min(rowsPerStrip, plan.height - done);
    const auto stripBytes = static_cast<uint32_t>(storedBytes * static_cast<size_t>(rowsHere));
    TiffRowWriter stored(staging, stripBytes, stripBytes, 1);  // the strip's rows as one run
    const bool more = DecodeStrip(plan.compression, *strip, plan.width, nullptr, 0, stored);
    const size_t written = stored.Full() ? stripBytes : stripBytes - stored.RowSpace();
    const size_t partBytes = written % storedBytes;
    if (partBytes > 0) std::memset(staging + written, 0, storedBytes - partBytes);
    const auto reached = static_cast<int32_t>((written + storedBytes - 1) / storedBytes);
    for (int32_t k = 0; k < reached; ++k) {
      uint8_t* row = staging + static_cast<size_t>(k) * storedBytes;
      if (s.differenced) {
        const bool whole = static_cast<size_t>(k + 1) * storedBytes <= written;
        UndoHorizontalDifferencing(row, whole ? storedBytes : partBytes, s.perPixel, s.bits,
                                   s.bigEndian);
      }
      ConvertStagedRow(row, pixels + static_cast<size_t>(plan.height - 1 - done - k) * plan.stride,
                       plan.width, s);
    }
    done += rowsHere;
    if (!more) break;
  }
}

}  // namespace

std::optional<ByteReader> LocateTiffStrip(const ByteReader& file, const TiffStripPlan& plan,
                                          uint32_t i) {
  const auto offset = TiffElement(file, plan.stripOffsets, i);
  const auto count = TiffElement(file, plan.stripByteCounts, i);
  if (!offset || !count || *offset >= file.Size()) return std::nullopt;
  return file.ViewUpTo(*offset, *count);
}

int32_t StripRows(const TiffStripPlan& plan) {
  const bool whole = plan.rowsPerStrip == 0 || plan.rowsPerStrip >= static_cast<uint32_t>(plan.height);
  return whole ? plan.height : static_cast<int32_t>(plan.rowsPerStrip);
}

uint64_t TiffStagingBytes(const ByteReader& file, const TiffStripPlan& plan) {
  const bool deflate = plan.compression == kTiffCompressionDeflate ||
                       plan.compression == kTiffCompressionOldDeflate;
  if (plan.compression == kTiffCompressionJpeg) {
    uint64_t largest = 0;
    for (uint32_t i = 0; i < plan.stripCount; ++i) {
      const std::optional<ByteReader> strip = LocateTiffStrip(file, plan, i);
      if (!strip) break;  // where decoding stops too
      if (strip->Size() > largest) largest = strip->Size();
    }
    return TiffJpegTables(file, plan.jpegTables).Size() + largest;
  }
  if (!plan.samples.Staged() && !deflate) return 0;
  return plan.samples.StoredRowBytes(static_cast<uint32_t>(plan.width)) *
         static_cast<uint64_t>(StripRows(plan));
}

void DecodeTiffStrips(BufferSlots& slots, const ByteReader& file, const TiffStripPlan& plan,
                      uint8_t* picture, uint8_t* staging) {
  const TiffSamples& s = plan.samples;
  const uint64_t pixelBytes = uint64_t{plan.stride} * static_cast<uint64_t>(plan.height);
  const PictureLayout layout{plan.stride, plan.pixelOffset,
                             static_cast<uint32_t>(plan.pixelOffset + pixelBytes)};
  WritePictureHeaders(picture, layout, plan.width, plan.height,
                      static_cast<uint16_t>(s.outputBits));
  uint8_t* pixels = picture + plan.pixelOffset;
  const auto rowBytes =
      static_cast<uint32_t>((static_cast<uint64_t>(plan.width) * s.outputBits + 7) / 8);
  // The CCITT decoder only sets the black bits of zeroed rows, and the staged and JPEG strips
  // fill only the rows they reach. The others write every byte in order, so only the row
  // padding and what they leave unwritten at the end is cleared.
  const bool clearsAll = plan.compression == kTiffCompressionCcittRle ||
                         plan.compression == kTiffCompressionJpeg || s.Staged();
  std::memset(picture + kHeadersSize, 0,
              plan.pixelOffset - kHeadersSize + (clearsAll ? pixelBytes : 0));
  if (!clearsAll && plan.stride > rowBytes) {
    for (int32_t y = 0; y < plan.height; ++y) {
      std::memset(pixels + static_cast<size_t>(y) * plan.stride + rowBytes, 0,
                  plan.stride - rowBytes);
    }
  }
  if (s.outputBits < 24) {
    // Staged grey rows hold levels of light.
    const uint32_t photometric = s.Staged() ? kTiffBlackIsZero : plan.photometric;
    FillPalette(file, plan.colourMapOffset, photometric, s.outputBits, picture + kHeadersSize);
  }
  if (plan.compression == kTiffCompressionJpeg) {
    DecodeTiffJpegStrips(slots, file, plan, pixels, staging);
  } else if (s.Staged()) {
    DecodeStagedStrips(file, plan, pixels, staging);
  } else {
    DecodeDirectStrips(file, plan, pixels, rowBytes, staging,
                       static_cast<size_t>(TiffStagingBytes(file, plan)));
  }
}

}  // namespace lumio
