// Decoding the scan data of one piece into a picture block: writes the headers for width x
// height, clears the piece's rows from pixelOffset on and decodes the piece's frame into them.
#pragma once

#include <cstdint>

#include "codecs/jpeg/jpeg_decoder.h"

namespace lumio {

void DecodeJpegImage(JpegDecoder& decoder, uint8_t* buffer, uint32_t pixelOffset, int32_t width,
                     int32_t height);

}  // namespace lumio
