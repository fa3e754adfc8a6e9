// The output block shared by the scalers and the other stages that make a new working image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/slots.h"

namespace lumio {

// Requests a width x height working image (plus extraBytes of scratch behind its pixels) from
// the scaled-picture slot and writes its headers: the source's 54 bytes with width, height and
// total size replaced. A dimension of 0 or below gives a 54-byte picture of that dimension 0.
// Null when the size cannot be planned or the slot cannot be had.
[[nodiscard]] uint8_t* StartScaledPicture(BufferSlots& slots, const uint8_t* source, int width,
                                          int height, size_t extraBytes = 0);

// The same in another slot, for the stages before zoom.
[[nodiscard]] uint8_t* StartPictureInSlot(BufferSlots& slots, SlotId slot, const uint8_t* source,
                                          int width, int height, size_t extraBytes = 0);

// Working images keep their pixels right behind the two headers.
inline constexpr size_t kWorkingPixelOffset = 54;

// Bytes of a 24-bit row of width pixels: 3 * width rounded up to a multiple of 4.
inline size_t WorkingStride(int width) { return (3 * static_cast<size_t>(width) + 3) & ~size_t{3}; }

}  // namespace lumio
