// Decoding the scan data of one piece into a picture block. Progressive pieces keep their
// coefficients in the coefficient slot.
#pragma once

#include <cstdint>

#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

// Writes the headers of a 24-bit width x height picture at buffer.
void WriteJpegHeaders(uint8_t* buffer, int32_t width, int32_t height);

// Clears the rows of the decoder's frame (bottom-up, stride of the frame width) from pixels on
// and decodes the piece's scan data into them.
void DecodeJpegRows(JpegDecoder& decoder, BufferSlots& slots, uint8_t* pixels);

// The headers for width x height, then the piece's rows from pixelOffset on.
void DecodeJpegImage(JpegDecoder& decoder, BufferSlots& slots, uint8_t* buffer,
                     uint32_t pixelOffset, int32_t width, int32_t height);

}  // namespace lumio
