// The module's 32 x 32 icon (the one the Windows resources carry) as straight-alpha pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumio {

inline constexpr int kIconSize = 32;

struct IconPixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Rows from the top, kIconSize x kIconSize.
using IconImage = std::array<IconPixel, kIconSize * kIconSize>;

// The bytes of src/resources/lumio.ico, compiled in.
extern const uint8_t kModuleIconFile[];
extern const size_t kModuleIconFileSize;

// Reads the 32 x 32 image of an icon file: 32-bit entries use their alpha channel, 24-bit ones
// the AND mask. Nothing when the file holds no such image or is cut short.
std::optional<IconImage> ReadIcon(std::span<const uint8_t> file);

}  // namespace lumio
