/*
 * Reads a chunk header and then its entry bytes through the file window into the caller's buffer,
 * clearing the entry area between the two reads.
 */
#include "codecs/director/director_colour_table.h"

#include <algorithm>

namespace lumio {

bool LoadColourTable(FileWindow& window, ByteOrder order, uint64_t offset,
                     ColourTableBuffer& table) {
  uint8_t header[8];
  if (window.ReadAt(offset, header, 8) != WindowRead::Ok) return false;
  std::copy(header, header + 8, table.bytes);
  const uint32_t length = Load32(header + 4, order);
  std::fill(table.bytes + 8, table.bytes + sizeof table.bytes, 0);
  window.ReadAt(offset + 8, table.bytes + 8, std::min(length, kColourTableEntryBytes));
  return true;
}

}  // namespace lumio
