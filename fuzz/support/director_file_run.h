// What the show does with a Director movie or cast, on an input held in memory: the walk's
// probe with both "offset" settings, then the driver's steps for the first records - the
// colour table of the same file, the linked palette (the input itself stands as shared.dir
// beside it) or none, and the member's decoding. Members above a megapixel are passed over,
// so the time goes into the readers rather than into clearing large pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/slots.h"
#include "codecs/director/director_bitmap.h"
#include "codecs/director/director_linked.h"
#include "codecs/director/director_reader.h"
#include "memory_platform.h"
#include "request_cap.h"
#include "platform/memory_file.h"

namespace lumio::fuzz {

inline void RunDirectorFile(const uint8_t* data, size_t size, bool movie) {
  constexpr char kFolder[] = "M:";
  const std::string current = std::string(kFolder) + "\\movie.dir";
  MemoryPlatform platform;
  platform.AddFolder(kFolder);
  platform.Add(std::string(kFolder) + "\\shared.dir",
               MemoryEntry{false, false, false, std::string(reinterpret_cast<const char*>(data), size)});
  for (const char* offset : {" ", "data"}) {
    BufferSlots slots;
    slots.LimitRequests(kFuzzRequestCap);
    MemoryFile file(data, size);
    ByteOrder order = ByteOrder::Big;
    int count = 0;
    if (movie) {
      ReadDirectorMovie(slots, file, offset, order, count);
    } else {
      ReadDirectorCast(slots, file, offset, order, count);
    }
    auto colours = std::make_unique<ColourTableBuffer>();
    auto cache = std::make_unique<LinkedColourTableCache>();
    for (int i = 0; i < count && i < 6; ++i) {
      const BitmapMemberRecord record = MemberRecord(slots, i);
      if (static_cast<int64_t>(record.width) * record.height > (1 << 20)) continue;
      ColourTableBuffer* table = nullptr;
      if (record.colourTableLocation != 0) {
        table = colours.get();
      } else if (record.paletteLibrary >= 0 && record.paletteId > 0 &&
                 LoadLinkedColourTable(platform, slots, file, offset, order, record, current,
                                       *cache) == kLinkedLoaded) {
        table = &cache->table;
      }
      DecodeMember(slots, file, order, record, table,
                   movie ? MemberSource::Movie : MemberSource::Cast);
    }
  }
}

}  // namespace lumio::fuzz
