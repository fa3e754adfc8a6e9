// TIFF LZW: codes most significant bit first, Clear 256, end of information 257, and code
// widths that grow one code early (at 511, 1023 and 2047 free codes).
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/byte_order.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEndOfInformation = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kTableSize = 4096;
constexpr int32_t kNoCopy = INT32_MIN;

// Where byte i of a string sits in an 8-byte value that is stored to memory as it is.
constexpr uint32_t HeadShift(size_t i) {
  return static_cast<uint32_t>(std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
}

// The string table: each entry is its prefix entry followed by one byte. An entry keeps the
// first eight bytes of its string (zeros after a shorter one), written out in one store:
// loading them back from the picture would wait on the stores of the strings just written.
// Every string is an earlier output plus one byte, so an entry also remembers where in the
// picture its bytes were first written in one piece (as a distance from where the strip
// started; kNoCopy when they were split over two rows), and the rest of a longer string is
// copied from there instead of being rebuilt from the prefix chain.
struct LzwEntry {
  uint64_t head;
  int32_t copyFrom;
  uint16_t length;
  uint8_t suffix;

  uint8_t First() const { return static_cast<uint8_t>(head >> HeadShift(0)); }
};
constexpr size_t kHeadBytes = sizeof(uint64_t);

struct LzwTable {
  LzwEntry entries[kTableSize + 1];
  uint16_t prefix[kTableSize + 1];

  LzwTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      const auto byte = static_cast<uint8_t>(i);
      entries[i] = {uint64_t{byte} << HeadShift(0), kNoCopy, 1, byte};
      prefix[i] = 0;
    }
  }
  // The entry for the string of before followed by byte, that string written at at.
  static LzwEntry Extend(const LzwEntry& before, uint8_t byte, int32_t at) {
    const uint64_t head =
        before.length < kHeadBytes ? uint64_t{byte} << HeadShift(before.length) : 0;
    return {before.head | head, at, static_cast<uint16_t>(before.length + 1), byte};
  }
  void Put(uint32_t code, uint32_t prefixCode, const LzwEntry& entry) {
    entries[code] = entry;
    prefix[code] = static_cast<uint16_t>(prefixCode);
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

// Codes of width bits are read until the next free code reaches this one. At 12 bits that
// is one past the spare slot: the table has filled up.
uint32_t WidenAt(uint32_t width) { return width < 12 ? (1u << width) - 1 : kTableSize + 1; }

// The strip's codes, most significant bit first.
class CodeReader {
 public:
  CodeReader(const uint8_t* strip, size_t size)
      : in_(strip), wideEnd_(strip + (size >= 8 ? size - 7 : 0)), end_(strip + size) {}

  // Reads the next code of width bits; false when the strip has run out.
  bool Next(uint32_t width, uint32_t& code) {
    if (count_ < width) {
      if (in_ < wideEnd_) [[likely]] {
        // Topped up by one 8-byte load to at least 56 bits, enough for four codes or more
        // before the next top-up.
        bits_ |= LoadBe64(in_) >> count_;
        in_ += (63 - count_) / 8;
        count_ |= 56;
      } else {
        while (count_ <= 56 && in_ < end_) {
          bits_ |= uint64_t{*in_++} << (56 - count_);
          count_ += 8;
        }
        if (count_ < width) return false;
      }
    }
    code = static_cast<uint32_t>(bits_ >> (64 - width));
    bits_ <<= width;
    count_ -= width;
    return true;
  }

 private:
  // The next count_ bits of the strip, left-aligned. Bits below them may already hold the
  // start of the following bytes; refilling ORs the same values in there again.
  uint64_t bits_ = 0;
  uint32_t count_ = 0;
  const uint8_t* in_;
  const uint8_t* wideEnd_;  // reads of 8 bytes from before here stay inside the strip
  const uint8_t* end_;
};

// Strings are copied in whole chunks, front to back, into a row with room for the chunk
// beyond the string; the bytes past its end are written over by the strings after it.
constexpr size_t kChunk = 16;

void CopyInChunks(uint8_t* to, const uint8_t* from, size_t length) {
  for (size_t i = 0; i < length; i += kChunk) {
    uint8_t chunk[kChunk];
    std::memcpy(chunk, from + i, kChunk);
    std::memcpy(to + i, chunk, kChunk);
  }
}

// The current row's free bytes, held in locals while a strip decodes: byte stores into the
// picture could alias the row writer's fields, which would force them to be reloaded. The
// cursor is kept as an offset from where the strip started, the same measure as the copy
// sources of the table, so a string's place costs nothing to answer.
class RowCursor {
 public:
  explicit RowCursor(TiffRowWriter& rows) : rows_(rows) {
    if (rows.Full()) return;
    anchor_ = rows.Cursor();
    reach_ = rows.End() - anchor_;
    Load();
  }
  // The row after the last string may hold bytes copied past its end; they go back to zero.
  ~RowCursor() {
    if (!full_) std::memset(anchor_ + at_, 0, Space() < kChunk ? Space() : kChunk);
    Sync();
  }

  bool Full() const { return full_; }

  // Writes the string of code. Answers where it starts when it went into the current row in
  // one piece and the row goes on after it (so the next byte follows it in memory), else
  // kNoCopy.
  int32_t WriteString(const LzwTable& table, uint32_t code, const LzwEntry& entry) {
    const size_t length = entry.length;
    const ptrdiff_t start = at_;
    uint8_t* to = anchor_ + start;
    const bool copies = entry.copyFrom != kNoCopy;
    if (length <= kHeadBytes && start < headLimit_) {
      std::memcpy(to, &entry.head, kHeadBytes);
    } else if (copies && length + kChunk <= Space() &&
               reach_ - entry.copyFrom >= static_cast<ptrdiff_t>(length + kChunk)) {
      // An entry defined by the code that uses it overlaps its source by its last byte, the
      // first byte of this very copy: the head store has written it before the chunks read it.
      std::memcpy(to, &entry.head, kHeadBytes);
      CopyInChunks(to + kHeadBytes, anchor_ + entry.copyFrom + kHeadBytes, length - kHeadBytes);
    } else if (length >= Space()) {
      uint8_t work[kTableSize];
      table.Unwind(code, work + length);
      return WriteAtRowEnd(work, length);
    } else if (!copies) {
      table.Unwind(code, to + length);
    } else {
      // Close to the row's end or to the top of the rows: no room for whole chunks. Byte by
      // byte also repeats the last byte of an entry that overlaps its source.
      const uint8_t* from = anchor_ + entry.copyFrom;
      for (size_t i = 0; i < length; ++i) to[i] = from[i];
    }
    at_ += static_cast<ptrdiff_t>(length);
    return static_cast<int32_t>(start);
  }

 private:
  size_t Space() const { return static_cast<size_t>(rowEnd_ - at_); }

  int32_t WriteAtRowEnd(const uint8_t* bytes, size_t length) {
    Sync();
    rows_.Write(bytes, length);
    Load();
    return kNoCopy;
  }
  void Load() {
    full_ = rows_.Full();
    if (full_) return;
    at_ = rows_.Cursor() - anchor_;
    rowEnd_ = at_ + static_cast<ptrdiff_t>(rows_.RowSpace());
    headLimit_ = rowEnd_ - static_cast<ptrdiff_t>(kHeadBytes);
  }
  void Sync() {
    if (!full_) rows_.Advance(static_cast<size_t>(anchor_ + at_ - rows_.Cursor()));
    full_ = true;
  }

  TiffRowWriter& rows_;
  uint8_t* anchor_ = nullptr;  // where the strip started
  ptrdiff_t at_ = 0;           // the cursor, from anchor_
  ptrdiff_t rowEnd_ = 0;       // the end of the current row, from anchor_
  ptrdiff_t headLimit_ = 0;    // a whole head fits in the row from before here
  ptrdiff_t reach_ = 0;        // from anchor_ to the end of the rows
  bool full_ = true;
};

}  // namespace

bool DecodeLzwStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows) {
  LzwTable table;
  RowCursor out(rows);
  CodeReader codes(strip, size);
  uint32_t nextFree = kFirstFree;
  uint32_t width = 9;
  uint32_t widenAt = WidenAt(width);
  uint32_t previous = 0;
  int32_t previousAt = kNoCopy;
  LzwEntry previousEntry{};
  uint32_t code = 0;
  if (out.Full()) return true;
  // At the start and after Clear: the table holds the single bytes only, and the first code
  // is one of them and defines no string. Answers the strip's result when it ends there.
  const auto start = [&]() -> std::optional<bool> {
    nextFree = kFirstFree;
    width = 9;
    widenAt = WidenAt(width);
    do {
      if (!codes.Next(width, code)) return false;
    } while (code == kClear);
    if (code == kEndOfInformation) return true;
    if (code >= nextFree) return false;  // no string defined for it yet
    previousEntry = table.entries[code];
    previousAt = out.WriteString(table, code, previousEntry);
    previous = code;
    return std::nullopt;
  };
  if (const auto result = start(); result.has_value()) return *result;
  while (!out.Full()) {
    if (!codes.Next(width, code)) return false;
    if (code - kClear < 2) [[unlikely]] {
      if (code == kEndOfInformation) return true;
      if (const auto result = start(); result.has_value()) return *result;
      continue;
    }
    // The new entry is the previous string followed by the first byte of this one. A code
    // not yet in the table stands for that very entry, so its first byte is the previous
    // string's: selected without a branch, as both kinds come mixed. Codes are at most 12
    // bits wide, so the table is never full then; once it is full, new entries go to the
    // spare slot past its end, which no code reaches, and the next free code stays there.
    const bool known = code < nextFree;
    const uint8_t first = table.entries[known ? code : previous].First();
    table.Put(nextFree, previous, LzwTable::Extend(previousEntry, first, previousAt));
    code = known ? code : nextFree;
    ++nextFree;
    const LzwEntry entry = table.entries[code];
    previousAt = out.WriteString(table, code, entry);
    previousEntry = entry;
    previous = code;
    if (nextFree == widenAt) [[unlikely]] {
      if (width < 12) {
        widenAt = WidenAt(++width);
      } else {
        nextFree = kTableSize;
      }
    }
  }
  return true;
}

}  // namespace lumio
