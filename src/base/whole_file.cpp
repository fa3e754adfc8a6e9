#include "base/whole_file.h"

#include <cstring>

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

uint8_t* MakePlaceholder(BufferSlots& slots) {
  const auto layout = PlanPicture(kPlaceholderSide, kPlaceholderSide, 24);
  uint8_t* block = slots.GetSlot(SlotId::Picture, layout->totalBytes);
  if (!block) return nullptr;
  std::memset(block, 0, layout->totalBytes);
  WritePictureHeaders(block, *layout, kPlaceholderSide, kPlaceholderSide, 24);
  return block;
}

}  // namespace lumio
