// The grow-only buffers that hold all large memory of the saver. A request for at most a
// slot's capacity returns the same block; a larger one replaces it (the old content is lost).
// Nothing is freed until ReleaseSlots, so a show of similar pictures soon allocates nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

enum class SlotId : int {
  File,        // file contents read for a decoder
  Picture,     // decoded pictures and the placeholder
  Conversion,  // working images, JPEG output, GIF pixel indices
  Scaled,      // scaler output
  Table,       // per-file frame and member tables
  Coefficients,  // coefficient planes of a progressive JPEG piece, for the length of its decode
  Turned,        // working images turned upright by their orientation, before zoom
  Backdrop,      // the blurred screen behind a picture, kept while that picture is shown
};
inline constexpr int kSlotCount = 8;

class BufferSlots {
 public:
  BufferSlots();
  // The block of slot holding at least size bytes, or null: a request of 0 from a slot that has
  // no block, a request above kMaxPictureBytes, or a failed allocation. After a failure the
  // slot has no block and capacity 0. A request of 0 returns the current block.
  [[nodiscard]] uint8_t* GetSlot(SlotId slot, uint64_t size);
  uint64_t Capacity(SlotId slot) const { return entries_[Index(slot)].capacity; }
  void ReleaseSlots();
  // Lowers the largest request (kMaxPictureBytes) for this set of slots, so a fuzz target can
  // keep every run short; requests above it fail like a failed allocation.
  void LimitRequests(uint64_t maxBytes) {
    if (maxBytes < maxRequest_) maxRequest_ = maxBytes;
  }

 private:
  struct Entry {
    std::unique_ptr<uint8_t[]> block;
    uint64_t capacity = 0;
  };
  static int Index(SlotId slot) { return static_cast<int>(slot); }
  Entry entries_[kSlotCount];
  uint64_t maxRequest_;
};

}  // namespace lumio
