// TIFF LZW: codes most significant bit first, Clear 256, end of information 257, and code
// widths that grow one code early (at 511, 1023 and 2047 free codes).
#include <cstdint>
#include <cstring>

#include "base/byte_order.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEndOfInformation = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kTableSize = 4096;
constexpr int32_t kNoCopy = INT32_MIN;

// The string table: each entry is its prefix entry followed by one byte. Every string is an
// earlier output plus one byte, so an entry also remembers where in the picture its bytes were
// first written in one piece (as a distance from where the strip started; kNoCopy when they
// were split over two rows), and is copied from there instead of being rebuilt from the prefix
// chain. The fields needed for every code fit into 8 bytes, so the hot part of the table
// stays in the first-level cache.
struct LzwEntry {
  int32_t copyFrom;
  uint16_t length;
  uint8_t suffix;
  uint8_t first;
};

struct LzwTable {
  LzwEntry entries[kTableSize];
  uint16_t prefix[kTableSize];

  LzwTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      entries[i] = {kNoCopy, 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
      prefix[i] = 0;
    }
  }
  void Add(uint32_t entry, uint32_t prefixCode, uint8_t byte, int32_t at) {
    const LzwEntry& before = entries[prefixCode];
    entries[entry] = {at, static_cast<uint16_t>(before.length + 1), byte, before.first};
    prefix[entry] = static_cast<uint16_t>(prefixCode);
  }
  // Builds the string of code backwards from its prefix chain, ending just before end.
  void Unwind(uint32_t code, uint8_t* end) const {
    for (size_t i = entries[code].length; i > 0; --i) {
      *--end = entries[code].suffix;
      code = prefix[code];
    }
  }
};

uint64_t LoadBe64(const uint8_t* p) { return (uint64_t{LoadBe32(p)} << 32) | LoadBe32(p + 4); }

uint32_t CodeWidth(uint32_t nextFree) {
  return nextFree < 511 ? 9 : nextFree < 1023 ? 10 : nextFree < 2047 ? 11 : 12;
}

// The current row's free bytes, held in locals while a strip decodes: byte stores into the
// picture could alias the row writer's fields, which would force them to be reloaded.
class RowCursor {
 public:
  explicit RowCursor(TiffRowWriter& rows) : rows_(rows) {
    Load();
    anchor_ = out_;
  }
  ~RowCursor() { Sync(); }

  bool Full() const { return out_ == nullptr; }

  // Writes one byte; answers as WriteString does.
  int32_t WriteByte(uint8_t byte) {
    if (space_ <= 1) return WriteAtRowEnd(&byte, 1);
    *out_ = byte;
    --space_;
    return static_cast<int32_t>(out_++ - anchor_);
  }

  // Writes the string of code. Answers where it starts when it went into the current row in
  // one piece and the row goes on after it (so the next byte follows it in memory), else
  // kNoCopy.
  int32_t WriteString(const LzwTable& table, uint32_t code) {
    const LzwEntry& entry = table.entries[code];
    const size_t length = entry.length;
    if (length >= space_) {
      uint8_t work[kTableSize];
      table.Unwind(code, work + length);
      return WriteAtRowEnd(work, length);
    }
    uint8_t* at = out_;
    if (length <= 3) {
      // Short strings, the most common ones, straight from the table.
      at[0] = entry.first;
      if (length == 3) at[1] = table.entries[table.prefix[code]].suffix;
      at[length - 1] = entry.suffix;
    } else if (entry.copyFrom == kNoCopy) {
      table.Unwind(code, at + length);
    } else {
      // Byte by byte where the newest entry overlaps its source by its last byte.
      const uint8_t* from = anchor_ + entry.copyFrom;
      if (length <= 16 || (from < at + length && at < from + length)) {
        for (size_t i = 0; i < length; ++i) at[i] = from[i];
      } else {
        std::memcpy(at, from, length);
      }
    }
    out_ += length;
    space_ -= length;
    return static_cast<int32_t>(at - anchor_);
  }

 private:
  int32_t WriteAtRowEnd(const uint8_t* bytes, size_t length) {
    Sync();
    rows_.Write(bytes, length);
    Load();
    return kNoCopy;
  }
  void Load() {
    out_ = rows_.Full() ? nullptr : rows_.Cursor();
    space_ = rows_.Full() ? 0 : rows_.RowSpace();
  }
  void Sync() {
    if (out_ != nullptr) rows_.Advance(static_cast<size_t>(out_ - rows_.Cursor()));
    out_ = nullptr;
  }

  TiffRowWriter& rows_;
  uint8_t* out_ = nullptr;
  size_t space_ = 0;
  const uint8_t* anchor_ = nullptr;
};

}  // namespace

bool DecodeLzwStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows) {
  LzwTable table;
  RowCursor out(rows);
  uint32_t nextFree = kFirstFree;
  uint32_t width = 9;
  uint32_t previous = kClear;  // kClear: no previous string since the last Clear
  int32_t previousAt = kNoCopy;
  // The next bitCount bits of the strip, left-aligned. Bits below them may already hold the
  // start of the following bytes; refilling ORs the same values in there again.
  uint64_t bits = 0;
  uint32_t bitCount = 0;
  size_t pos = 0;
  while (!out.Full()) {
    if (bitCount < width) {
      if (size - pos >= 8) {
        bits |= LoadBe64(strip + pos) >> bitCount;
        const uint32_t whole = (64 - bitCount) / 8;
        pos += whole;
        bitCount += 8 * whole;
      } else {
        while (bitCount <= 56 && pos < size) {
          bits |= uint64_t{strip[pos++]} << (56 - bitCount);
          bitCount += 8;
        }
        if (bitCount < width) return false;
      }
    }
    const auto code = static_cast<uint32_t>(bits >> (64 - width));
    bits <<= width;
    bitCount -= width;
    if (code < 256) {
      if (previous != kClear && nextFree < kTableSize) {
        table.Add(nextFree++, previous, static_cast<uint8_t>(code), previousAt);
        width = CodeWidth(nextFree);
      }
      previousAt = out.WriteByte(static_cast<uint8_t>(code));
      previous = code;
      continue;
    }
    if (code == kClear) {
      nextFree = kFirstFree;
      width = 9;
      previous = kClear;
      continue;
    }
    if (code == kEndOfInformation) return true;
    if (previous == kClear) return false;  // no string defined for it yet
    uint32_t written = code;
    if (code < nextFree) {
      if (nextFree < kTableSize) {
        table.Add(nextFree++, previous, table.entries[code].first, previousAt);
      }
    } else {
      // Not yet in the table: the previous string followed by its own first byte. Codes are
      // at most 12 bits wide, so the table is never full here.
      table.Add(nextFree, previous, table.entries[previous].first, previousAt);
      written = nextFree++;
    }
    previousAt = out.WriteString(table, written);
    previous = written;
    width = CodeWidth(nextFree);
  }
  return true;
}

}  // namespace lumio
