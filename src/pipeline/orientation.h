// Turning a working image upright by the orientation its file records (the EXIF and TIFF
// Orientation tag), before it is zoomed. Trim's content box does not depend on how the
// picture is turned, so turning the trimmed working image gives the same picture as trimming
// the turned one, with fewer pixels to move.
#pragma once

#include <cstdint>

#include "base/slots.h"

namespace lumio {

// The upright form of a working image stored in the orientation of tag value `orientation`, which
// says where the stored row 0 and column 0 belong: 1 top and left (the picture itself, as for
// values outside 1..8, which readers take as 1); 2 top and right (mirrored left to right); 3
// bottom and right (turned half way); 4 bottom and left (mirrored top to bottom); 5 left and top
// (transposed); 6 right and top (turned a quarter clockwise); 7 right and bottom (transversed);
// 8 left and bottom (turned a quarter anticlockwise). A picture of another depth than 24 bits
// (not a working image) is also given back as it is. Otherwise a new working image in the
// turned-picture slot (the picture must not be in it), its width and height swapped for 5..8,
// rows padded with zeros. Null when that slot cannot be had.
[[nodiscard]] uint8_t* TurnUpright(BufferSlots& slots, uint8_t* picture, int orientation);

}  // namespace lumio
