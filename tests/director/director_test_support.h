// Reading the files of director_file_writer.h from memory, for the reader and decoder tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_file.h"
#include "base/slots.h"
#include "codecs/director/director_container.h"
#include "codecs/director/director_reader.h"
#include "director_file_writer.h"

namespace lumio::test {

struct ReadResult {
  int result = -1;
  ByteOrder order = ByteOrder::Big;
  int count = -1;
  std::vector<BitmapMemberRecord> records;
};

inline ReadResult ReadBytes(BufferSlots& slots, const std::string& bytes, bool movie,
                            std::string_view offset = " ") {
  MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ReadResult r;
  r.result = movie ? ReadDirectorMovie(slots, file, offset, r.order, r.count)
                   : ReadDirectorCast(slots, file, offset, r.order, r.count);
  for (int i = 0; i < r.count; ++i) r.records.push_back(MemberRecord(slots, i));
  return r;
}

// A member of depth 8 and the given size whose pixels are all index.
inline WrittenMember FlatMember(int width, int height, uint32_t index = 1) {
  WrittenMember m;
  m.width = width;
  m.height = height;
  m.pixels.assign(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), index));
  return m;
}

// A movie (or cast) of one cast list holding the members in order.
inline DirectorFileLayout OneList(std::vector<WrittenMember> members, bool movie = true) {
  DirectorFileLayout layout;
  layout.movie = movie;
  layout.members = std::move(members);
  WrittenCastList list;
  for (size_t i = 0; i < layout.members.size(); ++i) list.slots.push_back(static_cast<int>(i));
  layout.lists.push_back(list);
  return layout;
}

}  // namespace lumio::test
