/*
 * Brings file bytes into the shared file slot and builds the placeholder picture. Both loaders use
 * the same slot, so a span from one holds its bytes only until the next load.
 */
#include "base/whole_file.h"

#include <algorithm>
#include <cstring>

#include "base/picture.h"

namespace lumio {

std::optional<std::span<uint8_t>> LoadWholeFile(Platform& platform, BufferSlots& slots,
                                                      std::string_view path) {
  std::unique_ptr<ReadableFile> file = platform.OpenForReading(path);
  if (!file) return std::nullopt;
  const uint32_t size = file->Size();
  // An empty file is a success with an empty span, distinct from the nullopt of a failure.
  if (size == 0) return std::span<uint8_t>();
  uint8_t* block = slots.GetSlot(SlotId::File, size);
  if (!block) return std::nullopt;
  if (file->Read(block, size) != size) return std::nullopt;
  return std::span<uint8_t>(block, size);
}

uint32_t ReadFileAt(ReadableFile& file, uint64_t offset, uint8_t* buffer, uint32_t count) {
  // Seek takes 32 bits; without the range check a larger offset would wrap to a wrong position.
  if (offset > UINT32_MAX || !file.Seek(static_cast<uint32_t>(offset))) return 0;
  uint32_t done = 0;
  // A read may return part of what was asked, so it repeats until count is reached or nothing more
  // comes.
  while (done < count) {
    const uint32_t n = file.Read(buffer + done, count - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::span<uint8_t> ReadFileRange(BufferSlots& slots, ReadableFile& file, uint64_t offset,
                                 uint64_t count) {
  const uint64_t size = file.Size();
  if (offset >= size) return {};
  // With 1000 bytes in the file, offset 900 and count 200 give 100. The result never exceeds the
  // 32-bit file size, so the cast below loses nothing.
  count = std::min(count, size - offset);
  uint8_t* block = slots.GetSlot(SlotId::File, count);
  if (!block) return {};
  return std::span<uint8_t>(block, ReadFileAt(file, offset, block, static_cast<uint32_t>(count)));
}

uint8_t* MakePlaceholder(BufferSlots& slots) {
  // These fixed dimensions always yield a layout, so it is used unchecked: stride 300, total 54 +
  // 300 * 100 = 30054.
  const auto layout = PlanPicture(kPlaceholderSide, kPlaceholderSide, 24);
  uint8_t* block = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!block) return nullptr;
  std::memset(block, 0, layout->totalBytes);
  WritePictureHeaders(block, *layout, kPlaceholderSide, kPlaceholderSide, 24);
  return block;
}

}  // namespace lumio
