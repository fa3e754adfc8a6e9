// Writing pictures of the saver's in-memory forms to files.
#pragma once

#include <cstdint>
#include <string>

#include "base/slots.h"

namespace lumio {

// Writes a decoded picture or working image as the BMP file it already is (headers, palette
// and pixels). False when the file could not be written.
bool WritePictureAsBmp(const std::string& path, const uint8_t* picture);

// Writes a picture as an 8-bit RGB PNG; pictures below 24 bits are expanded through their
// palette in the conversion slot first. False when that slot or the file could not be had.
bool WritePictureAsPng(BufferSlots& slots, const std::string& path, uint8_t* picture);

}  // namespace lumio
