// TIFF LZW: codes most significant bit first, Clear 256, end of information 257, and code
// widths that grow one code early (at 511, 1023 and 2047 free codes).
#include <cstdint>

#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEndOfInformation = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kTableSize = 4096;

// The string table: each entry is its prefix entry followed by one byte. The length and first
// byte of every string are kept too, so a string can be written backwards straight into a row.
struct LzwTable {
  uint16_t prefix[kTableSize];
  uint8_t suffix[kTableSize];
  uint8_t first[kTableSize];
  uint16_t length[kTableSize];

  LzwTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      prefix[i] = 0;
      suffix[i] = first[i] = static_cast<uint8_t>(i);
      length[i] = 1;
    }
  }
  void Add(uint32_t entry, uint32_t prefixCode, uint8_t byte) {
    prefix[entry] = static_cast<uint16_t>(prefixCode);
    suffix[entry] = byte;
    first[entry] = first[prefixCode];
    length[entry] = static_cast<uint16_t>(length[prefixCode] + 1);
  }
};

uint32_t CodeWidth(uint32_t nextFree) {
  return nextFree < 511 ? 9 : nextFree < 1023 ? 10 : nextFree < 2047 ? 11 : 12;
}

// Writes the string of code: backwards in place when it fits into the current row, otherwise
// through a work area so that it can continue on the next row.
void WriteString(const LzwTable& table, uint32_t code, TiffRowWriter& rows) {
  const size_t length = table.length[code];
  if (length <= rows.RowSpace()) {
    uint8_t* out = rows.Cursor() + length;
    for (size_t i = 0; i < length; ++i) {
      *--out = table.suffix[code];
      code = table.prefix[code];
    }
    rows.Advance(length);
    return;
  }
  uint8_t work[kTableSize];
  for (size_t i = length; i > 0; --i) {
    work[i - 1] = table.suffix[code];
    code = table.prefix[code];
  }
  rows.Write(work, length);
}

}  // namespace

bool DecodeLzwStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows) {
  LzwTable table;
  uint32_t nextFree = kFirstFree;
  uint32_t width = 9;
  uint32_t previous = kClear;  // kClear: no previous string since the last Clear
  uint64_t bits = 0;
  uint32_t bitCount = 0;
  size_t pos = 0;
  while (!rows.Full()) {
    while (bitCount < width) {
      if (pos == size) return false;
      bits = (bits << 8) | strip[pos++];
      bitCount += 8;
    }
    bitCount -= width;
    const uint32_t code = static_cast<uint32_t>(bits >> bitCount) & ((1u << width) - 1);
    if (code == kClear) {
      nextFree = kFirstFree;
      width = 9;
      previous = kClear;
      continue;
    }
    if (code == kEndOfInformation) return true;
    if (previous == kClear) {
      if (code >= kFirstFree) return false;  // no string defined for it yet
      WriteString(table, code, rows);
      previous = code;
      continue;
    }
    uint32_t written = code;
    if (code < nextFree) {
      if (nextFree < kTableSize) table.Add(nextFree++, previous, table.first[code]);
    } else {
      // Not yet in the table: the previous string followed by its own first byte.
      table.Add(nextFree, previous, table.first[previous]);
      written = nextFree++;
    }
    WriteString(table, written, rows);
    previous = written;
    width = CodeWidth(nextFree);
  }
  return true;
}

}  // namespace lumio
