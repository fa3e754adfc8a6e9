// Windows and OS/2 device-independent bitmaps: finding the file header in a loaded file and
// decoding the bitmap into a decoded picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/slots.h"

namespace lumio {

// Offset of the BMP file header in a file image: 0 when the file has at least 27 bytes and
// starts with "BM" or "AM"; 128 when it has at least 154 bytes and "BM" or "AM" stands there;
// 0 when it has at least 26 bytes, starts with two zero bytes and the 32-bit size at offset 2
// equals the file size. Nothing otherwise.
std::optional<size_t> FindBmpFileHeader(const uint8_t* data, size_t size);

// Decodes the bitmap whose file header is at fileHeader, with available bytes from there to
// the end of the file, into a decoded picture (1, 4, 8 or 24 bits, full palette below 24,
// bottom-up). Returns fileHeader itself when the file already has that form and all of it is
// present, otherwise the picture slot (fileHeader must not lie in it). Bytes the file does not
// supply read as 0. Null means "show the placeholder": a size that cannot be planned, a bit
// count other than 1, 4, 8, 16, 24 or 32, or no picture slot.
[[nodiscard]] uint8_t* DecodeBmp(BufferSlots& slots, uint8_t* fileHeader, size_t available);

}  // namespace lumio
