/*
 * Both functions point the decoder at a memory buffer and leave the segment walk to
 * ReadJpegHeaders; the second also checks the frame's size before anything is written.
 */
#include "codecs/jpeg/jpeg_tiff_entry.h"

#include "base/picture.h"
#include "codecs/jpeg/jpeg_image.h"
#include "codecs/jpeg/jpeg_markers.h"

namespace lumio {

int ReadJpegStreamHeaders(JpegDecoder& d, const uint8_t* data, size_t size) {
  d.pieceCount = 0;
  d.picture = nullptr;
  d.position = data;
  d.end = data + size;
  d.startFound = 1;
  return data == nullptr ? kJpegRefused : ReadJpegHeaders(d);
}

int DecodeJpegIntoRows(JpegDecoder& d, BufferSlots& slots, const uint8_t* data, size_t size,
                       uint8_t* regionBottom, int32_t width, int32_t rows) {
  if (ReadJpegStreamHeaders(d, data, size) != kJpegDecoded) return kJpegRefused;
  if (d.frameWidth != width || d.frameHeight <= 0 || d.frameHeight > rows) return kJpegRefused;
  const uint64_t stride = RowStride(static_cast<uint32_t>(width), 24);
  // Skips the region's lowest rows: with rows 16 and frameHeight 10, output starts 6 strides up.
  // The height check above keeps this difference from going negative.
  DecodeJpegRows(d, slots, regionBottom + stride * static_cast<uint64_t>(rows - d.frameHeight));
  d.pieceCount = 1;
  return kJpegDecoded;
}

}  // namespace lumio
