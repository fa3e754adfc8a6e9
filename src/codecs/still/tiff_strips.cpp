// Headers, palette and strip loop of a TIFF picture.
#include <cstring>
#include <optional>

#include "base/byte_order.h"
#include "base/cpu_features.h"
#include "base/picture.h"
#include "codecs/still/tiff.h"
#include "codecs/still/tiff_file.h"
#include "codecs/still/tiff_rows.h"

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_TIFF_SSSE3 1
#include <immintrin.h>
#endif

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

// The bytes of strip i, cut to the end of the file; nothing when its entries are missing or it
// starts at or past the end.
std::optional<ByteReader> LocateStrip(const ByteReader& file, const TiffField& offsets,
                                      const TiffField& counts, uint32_t i) {
  const auto offset = TiffElement(file, offsets, i);
  const auto count = TiffElement(file, counts, i);
  if (!offset || !count || *offset >= file.Size()) return std::nullopt;
  return file.ViewUpTo(*offset, *count);
}

// Swaps the first and last byte of each of the four pixels in 12 bytes, as two words.
void SwapFourPixels(uint8_t* p) {
  const uint64_t a = LoadLe32(p) | uint64_t{LoadLe32(p + 4)} << 32;  // R0 G0 B0 R1 G1 B1 R2 G2
  const uint32_t b = LoadLe32(p + 8);                                 // B2 R3 G3 B3
  const uint64_t front = (a & 0xFF0000FF0000FF00) | ((a >> 16) & 0x00000000FF0000FF) |
                         ((a << 16) & 0x0000FF0000FF0000) | uint64_t{b & 0xFF} << 48;
  const uint32_t back = static_cast<uint32_t>((a >> 48) & 0xFF) | ((b >> 16) & 0xFF00) |
                        (b & 0xFF0000) | ((b << 16) & 0xFF000000);
  StoreLe32(p, static_cast<uint32_t>(front));
  StoreLe32(p + 4, static_cast<uint32_t>(front >> 32));
  StoreLe32(p + 8, back);
}

#ifdef LUMIO_TIFF_SSSE3
// Turns the first pixels of a row around five at a time, by one 16-byte shuffle that keeps the
// sixteenth byte as it is; answers how many it did. Each step loads the next 16 bytes before
// it stores the current ones: that byte is the next step's first, still unchanged, and no load
// has to wait for a store over part of its bytes. Loads and stores stay inside the row.
__attribute__((target("ssse3"))) int32_t SwapRedAndBlueSsse3(uint8_t* p, int32_t width) {
  if (width < 6) return 0;
  const __m128i reverse = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  int32_t x = 0;
  __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  for (; x + 11 <= width; x += 5) {  // the next load ends inside the row
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * (x + 5)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 3 * x), _mm_shuffle_epi8(pixels, reverse));
    pixels = next;
  }
  if (x + 6 > width) return x;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 3 * x), _mm_shuffle_epi8(pixels, reverse));
  return x + 5;
}
#endif

// Turns red-green-blue into blue-green-red in rows [from, to) counted from the top.
void SwapRedAndBlue(uint8_t* pixels, uint32_t stride, int32_t width, int32_t height,
                    int32_t from, int32_t to) {
#ifdef LUMIO_TIFF_SSSE3
  const bool shuffles = ActiveCpuLevel() >= CpuLevel::Ssse3;
#endif
  for (int32_t y = from; y < to; ++y) {
    uint8_t* p = pixels + static_cast<size_t>(height - 1 - y) * stride;
    int32_t x = 0;
#ifdef LUMIO_TIFF_SSSE3
    if (shuffles) {
      x = SwapRedAndBlueSsse3(p, width);
      p += 3 * static_cast<size_t>(x);
    }
#endif
    for (; x + 4 <= width; x += 4, p += 12) SwapFourPixels(p);
    for (; x < width; ++x, p += 3) {
      const uint8_t red = p[0];
      p[0] = p[2];
      p[2] = red;
    }
  }
}

}  // namespace

void DecodeTiffStrips(const ByteReader& file, const TiffField& stripOffsets, const TiffField& stripByteCounts,
                      uint32_t colourMapOffset, uint32_t photometric, uint32_t compression,
                      uint32_t stripCount, uint8_t* picture, uint32_t pixelOffset,
                      uint32_t bitsPerPixel, int32_t width, int32_t height, uint32_t stride) {
  const uint64_t pixelBytes = uint64_t{stride} * static_cast<uint64_t>(height);
  const PictureLayout layout{stride, pixelOffset, static_cast<uint32_t>(pixelOffset + pixelBytes)};
  WritePictureHeaders(picture, layout, width, height, static_cast<uint16_t>(bitsPerPixel));
  uint8_t* pixels = picture + pixelOffset;
  const auto rowBytes =
      static_cast<uint32_t>((static_cast<uint64_t>(width) * bitsPerPixel + 7) / 8);
  // The CCITT decoder only sets the black bits of zeroed rows. The others write every byte in
  // order, so only the row padding and what they leave unwritten at the end is cleared.
  const bool clearsAll = compression == kTiffCompressionCcittRle;
  std::memset(picture + kHeadersSize, 0,
              pixelOffset - kHeadersSize + (clearsAll ? pixelBytes : 0));
  if (!clearsAll && stride > rowBytes) {
    for (int32_t y = 0; y < height; ++y) {
      std::memset(pixels + static_cast<size_t>(y) * stride + rowBytes, 0, stride - rowBytes);
    }
  }
  if (bitsPerPixel < 24) {
    FillPalette(file, colourMapOffset, photometric, bitsPerPixel, picture + kHeadersSize);
  }

  TiffRowWriter rows(pixels, stride, rowBytes, height);
  // RGB rows are swapped into blue-green-red as soon as a strip has completed them, while
  // they are still in the cache.
  int32_t swapped = 0;
  for (uint32_t i = 0; i < stripCount && !rows.Full(); ++i) {
    const std::optional<ByteReader> located = LocateStrip(file, stripOffsets, stripByteCounts, i);
    if (!located) break;
    const uint8_t* strip = located->Data();
    const size_t size = located->Size();
    bool more = true;
    switch (compression) {
      case kTiffCompressionNone: rows.Write(strip, size); break;
      case kTiffCompressionPackBits: more = DecodePackBitsStrip(strip, size, rows); break;
      case kTiffCompressionLzw: more = DecodeLzwStrip(strip, size, rows); break;
      case kTiffCompressionCcittRle:
        more = DecodeCcittRleStrip(strip, size, static_cast<uint32_t>(width), rows);
        break;
      default: more = false; break;
    }
    if (bitsPerPixel == 24) {
      SwapRedAndBlue(pixels, stride, width, height, swapped, rows.RowsDone());
      swapped = rows.RowsDone();
    }
    if (!more) break;
  }
  if (!clearsAll && !rows.Full()) {
    // The rest of the current row, and the rows below it in memory, which come after it.
    std::memset(rows.Cursor(), 0, rows.RowSpace());
    std::memset(pixels, 0, static_cast<size_t>(rows.Row() - pixels));
  }
  if (bitsPerPixel == 24 && swapped < height) {
    SwapRedAndBlue(pixels, stride, width, height, swapped, swapped + 1);  // a part-written row
  }
}

}  // namespace lumio
