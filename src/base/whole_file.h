// Reading a whole file into the file slot, and the placeholder picture shown for pictures that
// failed to decode.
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

inline constexpr uint32_t kPlaceholderSide = 100;
inline constexpr uint32_t kPlaceholderBytes = 30054;

// Writes the black 100 x 100 working image into the picture slot and returns it; null only when
// the slot could not hold 30054 bytes.
[[nodiscard]] uint8_t* MakePlaceholder(BufferSlots& slots);

}  // namespace lumio
