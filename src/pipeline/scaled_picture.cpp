/*
 * Plans a 24-bit picture, takes a slot block for it plus scratch, and fills in only the headers,
 * leaving the pixels to the caller.
 */
#include "pipeline/scaled_picture.h"

#include <cstring>

#include "base/picture.h"

namespace lumio {

uint8_t* StartScaledPicture(BufferSlots& slots, const uint8_t* source, int width, int height,
                            size_t extraBytes) {
  return StartPictureInSlot(slots, SlotId::Scaled, source, width, height, extraBytes);
}

uint8_t* StartPictureInSlot(BufferSlots& slots, SlotId slot, const uint8_t* source, int width,
                            int height, size_t extraBytes) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Stays headers-only when either side is 0: 5 x -2 becomes 5 x 0 and skips planning.
  uint32_t total = kHeadersSize;
  if (width > 0 && height > 0) {
    const auto layout = PlanPicture(width, height, 24);
    if (!layout) return nullptr;
    total = layout->totalBytes;
  }
  // Added in 64 bits so that picture plus scratch cannot wrap at 2^32.
  uint8_t* out = slots.GetSlot(slot, uint64_t{total} + extraBytes);
  if (!out) return nullptr;
  // Must precede the setters, whose fields it would overwrite; memmove permits overlapping
  // headers.
  std::memmove(out, source, kHeadersSize);
  PictureHeader header(out);
  header.SetWidth(width);
  header.SetHeight(height);
  header.SetTotalSize(total);
  return out;
}

}  // namespace lumio
