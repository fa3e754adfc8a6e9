// Writes 8-bit RGB images as PNG files through libpng.
#pragma once

#include <cstdint>
#include <string>

namespace lumio {

// rgb holds height rows from the top, each width * 3 bytes. False when the file could not be
// written.
bool WriteRgbPng(const std::string& path, int width, int height, const uint8_t* rgb);

}  // namespace lumio
