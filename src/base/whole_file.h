// Reading a whole file, or a window of an open file, into the file slot, and the placeholder
// picture shown for pictures that failed to decode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/slots.h"
#include "platform/platform.h"

namespace lumio {

// Loads the file at path into the file slot. Nothing when the file cannot be opened, the slot
// cannot hold it, or fewer bytes than its size could be read; so a caller never sees bytes
// that were not read from the file.
[[nodiscard]] std::optional<std::span<uint8_t>> LoadWholeFile(Platform& platform,
                                                                    BufferSlots& slots,
                                                                    std::string_view path);

// Reads up to count bytes at offset of an open file into buffer and answers how many were read:
// fewer when the file ends first or a read comes back short, 0 when the seek fails.
uint32_t ReadFileAt(ReadableFile& file, uint64_t offset, uint8_t* buffer, uint32_t count);

// Reads the bytes [offset, offset + count) of an open file into the file slot, cut at the end of
// the file, and answers the bytes actually read: fewer than count when the file ends first or a
// read comes back short, none when offset lies beyond the file, the seek fails or the slot
// cannot hold them. Readers check the answer's size and never look past it.
std::span<uint8_t> ReadFileRange(BufferSlots& slots, ReadableFile& file, uint64_t offset,
                                 uint64_t count);

inline constexpr uint32_t kPlaceholderSide = 100;
inline constexpr uint32_t kPlaceholderBytes = 30054;

// Writes the black 100 x 100 working image into the picture slot and returns it; null only when
// the slot could not hold 30054 bytes.
[[nodiscard]] uint8_t* MakePlaceholder(BufferSlots& slots);

}  // namespace lumio
