// PNG pictures: every colour type and bit depth, all five filters, Adam7 interlacing, PLTE and
// tRNS. Alpha and transparent colours are composited over black; 16-bit samples keep their high
// byte. The image data is inflated by the shared inflater (base/inflate.h). Palette pictures
// become 8-bit decoded pictures with their palette, all others 24-bit ones.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"

namespace lumio {

// LoadPng results.
inline constexpr int kPngDecoded = 0;
inline constexpr int kPngNoSignature = 11;      // the file does not start with the PNG signature
inline constexpr int kPngNoHeader = 12;         // no complete IHDR chunk of 13 bytes comes first
inline constexpr int kPngDamagedChunk = 13;     // IHDR or PLTE fails its CRC
inline constexpr int kPngBadHeader = 14;        // zero size, depth and colour type that do not
                                                // pair, or an unknown method or interlace
inline constexpr int kPngNoPalette = 15;        // a palette picture without a usable PLTE
inline constexpr int kPngUnknownCritical = 16;  // a critical chunk this decoder does not know
inline constexpr int kPngNoPicture = 17;        // the picture is too large or its slots not had

// Decodes the PNG file in data into a decoded picture in the picture slot (scratch rows and the
// inflater's state in the conversion slot). Damaged or missing image data is not an error:
// decoding stops, and the rows not reached are black. Sizes are checked against the cap before
// any slot is requested.
int LoadPng(BufferSlots& slots, const uint8_t* data, size_t size);

}  // namespace lumio
