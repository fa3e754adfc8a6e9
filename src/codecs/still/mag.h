// MAG pictures ("MAKI02  "): 16 or 256 colours compressed with a flag-and-copy scheme. Each
// line has a row of 4-bit flags, coded as changes against the previous line's flags; a zero
// flag takes the next two bytes of pixel data, any other names one of fifteen nearby two-byte
// units already decoded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "platform/platform.h"

namespace lumio {

// Results of LoadMag.
inline constexpr int kMagOk = 0;
inline constexpr int kMagFileTooShort = 11;        // below 318 bytes
inline constexpr int kMagFirstReadFailed = 12;     // reading the first 318 bytes failed
inline constexpr int kMagHeaderTooEarly = 14;      // the header would begin before byte 8
inline constexpr int kMagBadSignature = 15;        // not "MAKI02" and two spaces
inline constexpr int kMagRestReadFailed = 16;      // reading from the header to the end failed
inline constexpr int kMagHeaderCut = 17;           // header fields past the first 318 bytes
inline constexpr int kMagNoPixels = 18;            // width or number of lines zero or less
inline constexpr int kMagPictureUnavailable = 19;  // above kMaxPictureBytes or out of memory

inline constexpr uint32_t kMagProbeBytes = 318;

// Reads the open file (the caller opens and closes it) and decodes it; on kMagOk the decoded
// picture (4 or 8 bits with a full palette) is in the picture slot. The file from the header
// on is kept in the file slot.
int LoadMag(BufferSlots& slots, ReadableFile& file);

// Decodes the bytes from the header start to the end of the file (length bytes) into picture,
// a block of pictureSize bytes: headers, palette and pixels, every line not decoded (data that
// runs out part-way) left at index 0, lines doubled in 200-line mode. width is a multiple of 8,
// pictureHeight counts the lines after doubling, stride is the picture's row stride. Values
// that do not describe a picture inside the block leave it untouched.
void DecodeMag(const uint8_t* data, size_t length, uint8_t* picture, size_t pictureSize,
               uint32_t pixelOffset, int bitsPerPixel, int width, int pictureHeight,
               uint32_t stride);

}  // namespace lumio
