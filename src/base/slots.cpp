/*
 * Keeps one reusable block per slot and replaces it only when a request exceeds its capacity.
 */
#include "base/slots.h"

#include <new>

#include "base/picture.h"

namespace lumio {

BufferSlots::BufferSlots() : maxRequest_(kMaxPictureBytes) {}

uint8_t* BufferSlots::GetSlot(SlotId slot, uint64_t size) {
  Entry& entry = entries_[Index(slot)];
  if (size == 0 || (entry.block && entry.capacity >= size)) return entry.block.get();
  // The old block is freed before the new one is allocated, so the two never take memory together;
  // pointers into it dangle even if the request then fails.
  entry.block.reset();
  entry.capacity = 0;
  if (size > maxRequest_) return nullptr;
  entry.block.reset(new (std::nothrow) uint8_t[size]);
  if (entry.block) entry.capacity = size;
  return entry.block.get();
}

void BufferSlots::ReleaseSlots() {
  for (Entry& entry : entries_) {
    entry.block.reset();
    entry.capacity = 0;
  }
}

}  // namespace lumio
