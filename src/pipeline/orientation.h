// Turning a working image upright by the orientation its file records (the EXIF and TIFF
// Orientation tag), before it is zoomed. Trim's content box does not depend on how the
// picture is turned, so turning the trimmed working image gives the same picture as trimming
// the turned one, with fewer pixels to move.
#pragma once

#include <cstdint>

#include "base/slots.h"

namespace lumio {

// Where the stored rows and columns of a picture lie in its upright form, by tag value.
enum class Orientation : int {
  Upright = 1,             // row 0 at the top, column 0 on the left
  MirroredAcross = 2,      // column 0 on the right
  HalfTurned = 3,          // row 0 at the bottom, column 0 on the right
  MirroredDown = 4,        // row 0 at the bottom
  Transposed = 5,          // row 0 on the left, column 0 at the top
  NeedsQuarterRight = 6,   // row 0 on the right, column 0 at the top: turned 90 degrees clockwise
  Transversed = 7,         // row 0 on the right, column 0 at the bottom
  NeedsQuarterLeft = 8,    // row 0 on the left, column 0 at the bottom: turned 90 degrees back
};

// The upright form of a working image stored in the orientation of tag value `orientation`: the
// picture itself for 1 and for values outside 1..8 (which readers take as 1); otherwise a new
// working image in the turned-picture slot (the picture must not be in it), its width and height
// swapped for 5..8, rows padded with zeros. Null when that slot cannot be had.
[[nodiscard]] uint8_t* TurnUpright(BufferSlots& slots, uint8_t* picture, int orientation);

}  // namespace lumio
