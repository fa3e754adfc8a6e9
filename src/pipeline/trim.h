// Cropping a decoded picture to the rectangle of its content, in place.
#pragma once

#include <cstdint>

namespace lumio {

inline constexpr int kTrimNoContent = 0;  // every pixel light or dark: picture unchanged
inline constexpr int kTrimDone = 1;       // cropped, nothing to crop, or a depth not trimmed

// Crops an 8- or 24-bit decoded picture to the bounding box of its content pixels: pixels that
// are neither light (blue, green and red all at least 192) nor dark (blue | green | red at most
// level). Other depths are left as they are.
int TrimBorders(uint8_t* picture, int level);

}  // namespace lumio
