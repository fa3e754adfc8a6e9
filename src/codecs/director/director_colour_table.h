// The colour table of a Director bitmap member: a "CLUT" chunk of 6-byte entries (red, green,
// blue as big-endian 16-bit values, of which the high bytes count), held with its chunk header.
#pragma once

#include <cstdint>

#include "base/byte_order.h"
#include "base/file_window.h"

namespace lumio {

inline constexpr uint32_t kColourTableEntryBytes = 1536;  // 256 entries of 6 bytes

struct ColourTableBuffer {
  uint8_t bytes[8 + kColourTableEntryBytes] = {};

  // Entry i as 0xRRGGBB.
  uint32_t Rgb(uint32_t i) const {
    const uint8_t* e = bytes + 8 + 6 * i;
    return (static_cast<uint32_t>(e[0]) << 16) | (static_cast<uint32_t>(e[2]) << 8) | e[4];
  }
};

// Loads the "CLUT" chunk at offset: its header, then as many entry bytes as its length says
// (up to 1536; the length in the file's byte order). Entries the chunk does not reach are made
// black, so no colour of an earlier table lingers. False when even the header cannot be read:
// the buffer then holds nothing of this table and must not be used for it.
bool LoadColourTable(FileWindow& window, ByteOrder order, uint64_t offset,
                     ColourTableBuffer& table);

}  // namespace lumio
