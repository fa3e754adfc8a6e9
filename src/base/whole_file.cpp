#include "base/whole_file.h"

#include <algorithm>
#include <cstring>

#include "base/file_window.h"
#include "base/picture.h"

namespace lumio {

std::optional<std::span<uint8_t>> LoadWholeFile(Platform& platform, BufferSlots& slots,
                                                      std::string_view path) {
  std::unique_ptr<ReadableFile> file = platform.OpenForReading(path);
  if (!file) return std::nullopt;
  const uint32_t size = file->Size();
  if (size == 0) return std::span<uint8_t>();
  uint8_t* block = slots.GetSlot(SlotId::File, size);
  if (!block) return std::nullopt;
  if (file->Read(block, size) != size) return std::nullopt;
  return std::span<uint8_t>(block, size);
}

std::span<uint8_t> ReadFileRange(BufferSlots& slots, ReadableFile& file, uint64_t offset,
                                 uint64_t count) {
  FileWindow window(file);
  if (offset >= window.End()) return {};
  const uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(count, window.End() - offset));
  uint8_t* block = slots.GetSlot(SlotId::File, bytes);
  if (!block || window.ReadAt(offset, block, bytes) != WindowRead::Ok) return {};
  return std::span<uint8_t>(block, bytes);
}

uint8_t* MakePlaceholder(BufferSlots& slots) {
  const auto layout = PlanPicture(kPlaceholderSide, kPlaceholderSide, 24);
  uint8_t* block = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!block) return nullptr;
  std::memset(block, 0, layout->totalBytes);
  WritePictureHeaders(block, *layout, kPlaceholderSide, kPlaceholderSide, 24);
  return block;
}

}  // namespace lumio
