// Baseline TIFF pictures: both byte orders; bilevel, 4- and 8-bit grey or palette, 8-bit RGB;
// stored in strips, uncompressed or compressed with CCITT modified Huffman, LZW or PackBits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_reader.h"
#include "base/slots.h"

namespace lumio {

// LoadTiff results.
inline constexpr int kTiffDecoded = 0;
inline constexpr int kTiffNoByteOrderMark = 12;         // neither "II" nor "MM"
inline constexpr int kTiffNotFortyTwo = 13;             // the number after the mark is not 42
inline constexpr int kTiffUnsupportedCompression = 19;  // compression not 1, 2, 5 or 32773
inline constexpr int kTiffMissingTag = 20;  // no usable width, length, strips, photometric or map
inline constexpr int kTiffOutsideSubset = 21;  // sample layout, predictor or bit order not shown
inline constexpr int kTiffNoPicture = 22;      // the picture is too large or its slot not had

inline constexpr uint32_t kTiffCompressionNone = 1;
inline constexpr uint32_t kTiffCompressionCcittRle = 2;
inline constexpr uint32_t kTiffCompressionLzw = 5;
inline constexpr uint32_t kTiffCompressionPackBits = 32773;

inline constexpr uint32_t kTiffWhiteIsZero = 0;
inline constexpr uint32_t kTiffBlackIsZero = 1;
inline constexpr uint32_t kTiffRgb = 2;
inline constexpr uint32_t kTiffPalette = 3;

// Where the values of one directory entry are: field type, value count and the file offset of
// the first value. Values that fit into the entry's four-byte value field are stored there, so
// valuesAt then points into the entry itself.
struct TiffField {
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t valuesAt = 0;

  bool Present() const { return count > 0; }
};

// Decodes the TIFF file in data into a decoded picture in the picture slot. Answers one of the
// results above; on kTiffDecoded the picture is in the picture slot.
int LoadTiff(BufferSlots& slots, const uint8_t* data, size_t size);

// Writes the headers and palette of a width x height picture at bitsPerPixel (1, 4, 8 or 24)
// into picture, which holds pixelOffset + stride * height bytes, and decodes the strips into
// it. Strip i is element i of stripOffsets and stripByteCounts in file (numbers in the file's
// byte order); colourMapOffset locates the colour map of a palette picture (photometric 3 at 4
// or 8 bits). Damaged or missing data ends decoding; rows not reached stay zero.
void DecodeTiffStrips(const ByteReader& file, const TiffField& stripOffsets,
                      const TiffField& stripByteCounts, uint32_t colourMapOffset,
                      uint32_t photometric, uint32_t compression, uint32_t stripCount,
                      uint8_t* picture, uint32_t pixelOffset, uint32_t bitsPerPixel, int32_t width,
                      int32_t height, uint32_t stride);

}  // namespace lumio
