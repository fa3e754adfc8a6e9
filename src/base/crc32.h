// CRC-32 of ISO 3309 / ITU-T V.42 (the one PNG chunks carry), reflected, polynomial 0xEDB88320.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// The CRC of size bytes at data, continuing from crc (0 for the first bytes).
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace lumio
