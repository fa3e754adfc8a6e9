// Converts a working image into locked surface memory in the display's pixel format.
#pragma once

#include <cstdint>

#include "present/direct_draw_device.h"
#include "present/format16.h"

namespace lumio {

// Writes workingImage with its top-left corner at (x, y) of the surface: the picture's top row
// (the last one in memory) goes to surface row y, the next to y + 1, and so on; rows and
// columns outside the surface are skipped. Per pixel, by depth: 16 bits in format (fields
// filled from the high bits of each 8-bit value), 24 bits as the picture's own blue, green, red
// bytes, 32 bits as those bytes in the first three of four (the fourth is left as it was).
// Other depths write nothing.
void ConvertPicture(const uint8_t* workingImage, int x, int y, const SurfaceMemory& surface,
                    int depth, const Format16& format);

}  // namespace lumio
