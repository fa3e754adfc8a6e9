// Macintosh PICT pictures of version 2 (".pct", ".pic"): the first pixel-map opcode after the
// header, unpacked here (PackBitsRect at 8 bits, DirectBitsRect at 16 and 32 bits) or handed
// band by band to the JPEG decoder (QuickTime-compressed pictures). Numbers are big-endian;
// offsets count from the start of the file, which begins with a 512-byte header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

// Results of ParsePict.
inline constexpr int kPictOk = 0;
inline constexpr int kPictNoHeaderOpcode = 12;  // no 0x0C00 opcode at 526
inline constexpr int kPictBadVersion = 13;      // header version not accepted
inline constexpr int kPictNoPixelMap = 15;      // the opcode after the walk is no picture opcode
inline constexpr int kPictBadDepth = 16;        // depth not 8, 16, 24 or 32
inline constexpr int kPictBadSize = 17;         // no picture of the size the file gives

// Results of DecodePict.
inline constexpr int kPictPackBits = 0;
inline constexpr int kPictJpeg = -1;
inline constexpr int kPictNoPicture = 18;  // the picture slot could not hold the picture

inline constexpr uint16_t kOpPackBitsRect = 0x0098;
inline constexpr uint16_t kOpDirectBitsRect = 0x009A;
inline constexpr uint16_t kOpCompressedQuickTime = 0x8200;

struct PictInfo {
  size_t offset = 0;     // position of the picture opcode
  size_t remaining = 0;  // size - offset
  int depth = 0;
  int width = 0;
  int height = 0;
};

// Checks the header and walks the opcodes before the picture opcode.
int ParsePict(const uint8_t* data, size_t size, PictInfo& info);

// Decodes the picture ParsePict found into the picture slot: an 8-bit picture with a palette, or
// a 24-bit one. Rows that no band of a compressed picture covers are black.
int DecodePict(BufferSlots& slots, JpegDecoder& decoder, const uint8_t* data,
               const PictInfo& info);

// Unpacks the pixel map of the opcode at opcode (remaining bytes) into output, a picture block
// of pixelOffset + stride * height bytes. Runs past a row's end or the last row are dropped.
void DecodePackBitsPict(const uint8_t* opcode, size_t remaining, uint8_t* output,
                        uint32_t pixelOffset, int depth, int width, int height, uint32_t stride);

}  // namespace lumio
