// Four-character codes ("moov", "RIFF", "jpeg") as the 32-bit value of their bytes read
// big-endian, so a code read with U32Be compares equal to FourCc("....") whatever the file's
// byte order of its numbers.
#pragma once

#include <cstdint>

namespace lumio {

constexpr uint32_t FourCc(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

}  // namespace lumio
