// TIFF pictures as editors write them: both byte orders; bilevel, 4- and 8-bit grey or
// palette, 8- and 16-bit grey and RGB, with or without alpha (composited over black); stored in
// strips, uncompressed or compressed with CCITT modified Huffman, LZW (with or without the
// horizontal predictor), Deflate, JPEG or PackBits.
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
inline constexpr int kTiffUnsupportedCompression = 19;  // compression not one of those above
inline constexpr int kTiffMissingTag = 20;  // no usable width, length, strips, photometric or map
inline constexpr int kTiffOutsideSubset = 21;  // sample layout, planes or bit order not shown
inline constexpr int kTiffNoPicture = 22;      // the picture is too large or its slot not had
// "predictor other than horizontal differencing of 8- or 16-bit LZW or Deflate samples"
inline constexpr int kTiffPredictorOutsideSubset = 23;
// "JPEG data other than YCbCr or one grey sample of 8 bits (RGB components not shown), or a
// frame the JPEG decoder does not decode"
inline constexpr int kTiffJpegOutsideSubset = 24;

inline constexpr uint32_t kTiffCompressionNone = 1;
inline constexpr uint32_t kTiffCompressionCcittRle = 2;
inline constexpr uint32_t kTiffCompressionLzw = 5;
inline constexpr uint32_t kTiffCompressionJpeg = 7;
inline constexpr uint32_t kTiffCompressionDeflate = 8;
inline constexpr uint32_t kTiffCompressionPackBits = 32773;
inline constexpr uint32_t kTiffCompressionOldDeflate = 32946;  // Deflate as older writers tag it

inline constexpr uint32_t kTiffWhiteIsZero = 0;
inline constexpr uint32_t kTiffBlackIsZero = 1;
inline constexpr uint32_t kTiffRgb = 2;
inline constexpr uint32_t kTiffPalette = 3;
inline constexpr uint32_t kTiffYCbCr = 6;

// Where the values of one directory entry are: field type, value count and the file offset of
// the first value. Values that fit into the entry's four-byte value field are stored there, so
// valuesAt then points into the entry itself.
struct TiffField {
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t valuesAt = 0;

  bool Present() const { return count > 0; }
};

enum class TiffAlpha : uint8_t { None, Associated, Unassociated };

// How the samples of a pixel are stored and what the decoded picture makes of them.
struct TiffSamples {
  uint32_t perPixel = 1;       // stored samples per pixel
  uint32_t bits = 1;           // bits of each: 1, 4, 8 or 16
  uint32_t colour = 1;         // the first 1 (grey or index) or 3 (red, green, blue) of them
  TiffAlpha alpha = TiffAlpha::None;  // the sample after the colour ones; further ones ignored
  bool differenced = false;    // horizontal predictor: each sample stored as the difference
  bool bigEndian = false;      // byte order of 16-bit samples
  bool whiteIsZero = false;    // grey stored inverted
  uint32_t outputBits = 1;     // bits per pixel of the decoded picture: 1, 4, 8 or 24

  // Rows that are not the picture's own bytes are decoded into a staging row first: 16-bit
  // samples keep their high byte, extra samples are composited or dropped.
  bool Staged() const { return bits == 16 || perPixel > colour; }
  uint64_t StoredRowBytes(uint64_t width) const { return (width * perPixel * bits + 7) / 8; }
};

// Everything DecodeTiffStrips needs besides the file and the picture: the strip decoder's
// inputs taken as one record, which also carries what the later layouts and compressions need
// (the sample layout, rows per strip, the JPEG tables).
struct TiffStripPlan {
  TiffField stripOffsets;     // strip i is element i of these two, in the file's byte order
  TiffField stripByteCounts;
  TiffField jpegTables;       // the table stream that JPEG strips leave out (may be absent)
  uint32_t colourMapOffset = 0;  // palette pictures (photometric 3 at 4 or 8 bits)
  uint32_t photometric = kTiffBlackIsZero;
  uint32_t compression = kTiffCompressionNone;
  uint32_t stripCount = 1;
  uint32_t rowsPerStrip = 0;  // rows of each strip, the last one possibly fewer
  TiffSamples samples;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t pixelOffset = 0;
  uint32_t stride = 0;
};

// Decodes the TIFF file in data into a decoded picture in the picture slot. Answers one of the
// results above; on kTiffDecoded the picture is in the picture slot. Staged rows and JPEG
// streams use the conversion slot.
int LoadTiff(BufferSlots& slots, const uint8_t* data, size_t size);

// Orientation (tag 274) of the first directory: 1 to 8 as the tag defines them (1: rows from
// the top, columns from the left, as decoded), or kTiffOrientationAsStored when the file has
// no such tag, another value, or no readable header. The picture is not turned by LoadTiff.
inline constexpr int kTiffOrientationAsStored = 0;
int ReadTiffOrientation(const uint8_t* data, size_t size);

// Writes the headers and palette of the picture into picture, which holds pixelOffset +
// stride * height bytes, and decodes the strips into it. staging holds the rows of one strip
// as stored (plan.samples.Staged()) or, for JPEG, the table stream and the largest strip.
// Damaged or missing data ends decoding; rows not reached stay zero.
void DecodeTiffStrips(BufferSlots& slots, const ByteReader& file, const TiffStripPlan& plan,
                      uint8_t* picture, uint8_t* staging);

}  // namespace lumio
