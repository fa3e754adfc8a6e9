// Slicing by eight: eight tables, one for each byte of a 64-bit word, so that a word costs eight
// independent lookups instead of eight dependent steps.
#include "base/crc32.h"

#include "base/byte_order.h"

namespace lumio {
namespace {

struct CrcTables {
  uint32_t of[8][256];
};

constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t.of[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (int k = 1; k < 8; ++k) t.of[k][i] = (t.of[k - 1][i] >> 8) ^ t.of[0][t.of[k - 1][i] & 0xFF];
  }
  return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

}  // namespace

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
  uint32_t c = ~crc;
  for (; size >= 8; size -= 8, data += 8) {
    const uint64_t word = LoadLe64(data) ^ c;
    c = kCrc.of[7][word & 0xFF] ^ kCrc.of[6][(word >> 8) & 0xFF] ^ kCrc.of[5][(word >> 16) & 0xFF] ^
        kCrc.of[4][(word >> 24) & 0xFF] ^ kCrc.of[3][(word >> 32) & 0xFF] ^
        kCrc.of[2][(word >> 40) & 0xFF] ^ kCrc.of[1][(word >> 48) & 0xFF] ^ kCrc.of[0][word >> 56];
  }
  for (; size != 0; --size, ++data) c = kCrc.of[0][(c ^ *data) & 0xFF] ^ (c >> 8);
  return ~c;
}

}  // namespace lumio
