// One JPEG stream decoded into rows that a caller owns, such as a strip of a JPEG-compressed
// TIFF picture (the file's table stream put in front of the strip's stream by the caller).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

// Walks the segments of data (SOI first) up to its first scan header, as DecodeJpegIntoRows
// does: kJpegDecoded with the frame's size in decoder.frameWidth and frameHeight, kJpegRefused
// when no scan header comes, kJpegBadLayout or kJpegBadFrame for a frame the decoder does not
// decode.
int ReadJpegStreamHeaders(JpegDecoder& decoder, const uint8_t* data, size_t size);

// Decodes the first piece of data (SOI first) into a region of rows rows of a bottom-up 24-bit
// picture of width pixels (rows of RowStride(width, 24) bytes) whose lowest row in memory
// starts at regionBottom. The frame must be width pixels wide and at most rows high; it fills
// the region's top rows. Answers kJpegDecoded, or kJpegRefused (nothing written) for headers
// that are refused or a frame of another size. Writes no picture headers. Three components are
// taken as decoder.components says.
int DecodeJpegIntoRows(JpegDecoder& decoder, BufferSlots& slots, const uint8_t* data, size_t size,
                       uint8_t* regionBottom, int32_t width, int32_t rows);

}  // namespace lumio
