// DecodeMember on any record: the first 24 bytes of the input choose the record (depth, size up
// to 1024 x 1024, palette id, the byte order, a colour table buffer or none, the container's
// end) and where its bitmap data and colour table lie; the rest is the open file.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/slots.h"
#include "codecs/director/director_bitmap.h"
#include "platform/memory_file.h"
#include "support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kRecordBytes = 24;
  if (size < kRecordBytes) return 0;
  lumio::fuzz::FuzzInput in(data, kRecordBytes);
  constexpr int32_t kDepths[] = {1, 2, 4, 8, 16, 24, 32};
  lumio::BitmapMemberRecord record;
  record.depth = kDepths[in.Below(7)];
  record.width = static_cast<int32_t>(in.Below(1024)) + 1;
  record.height = static_cast<int32_t>(in.Below(1024)) + 1;
  record.paletteId = static_cast<int16_t>(in.U16());
  const uint8_t flags = in.Byte();
  const uint32_t fileSize = static_cast<uint32_t>(size - kRecordBytes);
  record.bitmapDataLocation = fileSize ? (in.U16() | in.U16() << 16) % fileSize : 0;
  record.colourTableLocation = (flags & 1) && fileSize ? (in.U16() | in.U16() << 16) % fileSize : 0;
  record.containerEnd = flags & 16 ? fileSize / 2 : fileSize;  // a container ending early
  lumio::BufferSlots slots;
  lumio::MemoryFile file(data + kRecordBytes, fileSize);
  auto colours = std::make_unique<lumio::ColourTableBuffer>();
  lumio::DecodeMember(slots, file, flags & 2 ? lumio::ByteOrder::Little : lumio::ByteOrder::Big,
                      record, flags & 4 ? colours.get() : nullptr,
                      flags & 8 ? lumio::MemberSource::Cast : lumio::MemberSource::Movie);
  return 0;
}
