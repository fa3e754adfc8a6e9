// The working image: the 24-bit form of a decoded picture that zoom, scalers and presenters
// work on (pixels at offset 54, bottom-up rows padded to 4 bytes, blue-green-red).
#pragma once

#include <cstdint>

#include "base/slots.h"

namespace lumio {

// The working image of a decoded picture: the picture itself when it already has 24 bits per
// pixel, otherwise its palette colours expanded into the conversion slot (which must not be the
// slot that holds the decoded picture). A picture of another depth gives a black working image
// of its size. Null only when the conversion slot could not be had.
[[nodiscard]] uint8_t* MakeWorkingImage(BufferSlots& slots, uint8_t* decoded);

}  // namespace lumio
