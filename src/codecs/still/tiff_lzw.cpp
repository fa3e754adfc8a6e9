// TIFF LZW: codes most significant bit first, Clear 256, end of information 257, and code
// widths that grow one code early (at 511, 1023 and 2047 free codes). Early writers used the
// other form, which GIF also has: codes least significant bit first, widths that grow at 512,
// 1024 and 2048. Such a strip starts with Clear in that order (a zero byte, then one whose
// lowest bit is set), which the current form cannot (it starts with 0x80).
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/byte_order.h"
#include "base/picture.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEndOfInformation = 257;
constexpr uint32_t kFirstFree = 258;
constexpr uint32_t kTableSize = 4096;
constexpr uint32_t kMaxWidth = 12;
constexpr size_t kHeadBytes = sizeof(uint64_t);

// Output places are offsets from where the strip started (negative in the rows after the
// first, which lie lower in memory). Pictures are at most kMaxPictureBytes, so an offset never
// comes near kFromPrefix, which marks a string not written in one piece anywhere.
constexpr int32_t kFromPrefix = INT32_MIN;
static_assert(kMaxPictureBytes < uint64_t{INT32_MAX} - kTableSize);

// Where byte i of a string sits in an 8-byte value that is stored to memory as it is.
constexpr uint32_t HeadShift(size_t i) {
  return static_cast<uint32_t>(std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
}

// The string table, one array a field. Every string is an earlier string followed by one
// byte, so its bytes were already written out once, in the string before it and the first
// byte of the next one. An entry keeps:
// - head: the first eight bytes of its string, zeros after a shorter one. A short string is
//   written by one 8-byte store of its head: loading it back from the picture instead would
//   wait on the stores of the strings just written.
// - copyFrom: where those bytes were written in one piece (the row went on after them), to copy
//   a longer string from; else kFromPrefix + the prefix code: the string is that entry's
//   string followed by suffix.
template <size_t kSize>
struct LzwEntries {
  uint64_t head[kSize];
  int32_t copyFrom[kSize];
  uint16_t length[kSize];
  uint8_t suffix[kSize];
};
using LzwTable = LzwEntries<kTableSize>;

constexpr LzwEntries<256> MakeLiterals() {
  LzwEntries<256> literals{};
  for (uint32_t i = 0; i < 256; ++i) {
    literals.head[i] = uint64_t{i} << HeadShift(0);
    literals.copyFrom[i] = kFromPrefix;
    literals.length[i] = 1;
    literals.suffix[i] = static_cast<uint8_t>(i);
  }
  return literals;
}
constexpr LzwEntries<256> kLiterals = MakeLiterals();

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

enum class Stop { Widen, SlowWrite, Clear, End, OutOfData };

// The code reader's accumulator: the next codes at the top (current form) or at the bottom
// (early form) of 64 bits, count of them valid. Bits beyond them may already hold the start of
// the following bytes; refilling ORs the same values in again.
struct CurrentCodes {
  static constexpr bool kEarlyChange = true;
  static void Load8(uint64_t& bits, uint32_t count, const uint8_t* in) {
    bits |= LoadBe64(in) >> count;
  }
  static void Load1(uint64_t& bits, uint32_t count, uint8_t byte) {
    bits |= uint64_t{byte} << (56 - count);
  }
  static uint32_t Take(uint64_t& bits, uint32_t width) {
    const auto code = static_cast<uint32_t>(bits >> (64 - width));
    bits <<= width;
    return code;
  }
};

struct EarlyCodes {
  static constexpr bool kEarlyChange = false;
  static void Load8(uint64_t& bits, uint32_t count, const uint8_t* in) {
    bits |= LoadLe64(in) << count;
  }
  static void Load1(uint64_t& bits, uint32_t count, uint8_t byte) {
    bits |= uint64_t{byte} << count;
  }
  static uint32_t Take(uint64_t& bits, uint32_t width) {
    const auto code = static_cast<uint32_t>(bits & ((uint64_t{1} << width) - 1));
    bits >>= width;
    return code;
  }
};

// Decodes one strip into the rows. The hot loop (Run) keeps everything it changes in locals:
// byte stores into the picture could alias the members, which would force them to be
// reloaded after every string.
//
// The fast path of Run writes a string by one 8-byte store of its head. It is taken when
// - the string has at most 8 bytes, so the head holds all of it, and
// - the cursor is before headLimit_, 8 bytes and one before the row's end: the store stays
//   inside the row, and the row goes on after the string, so the next string's first byte
//   follows it in memory and the entry made from the two can be copied from there.
// The bytes the store writes past the string are written over by the strings after it; those
// still there when the strip ends are set back to zero. Everything else goes to WriteSlow.
//
// Codes are read from a 64-bit accumulator, refilled by one 8-byte load while that load stays
// before wideEnd_ (inside the strip), byte by byte after that.
template <class Codes>
class LzwStripDecoder {
 public:
  LzwStripDecoder(const uint8_t* strip, size_t size, TiffRowWriter& rows)
      : in_(strip), wideEnd_(strip + (size >= 8 ? size - 7 : 0)), end_(strip + size),
        rows_(rows) {
    std::memcpy(table_.head, kLiterals.head, sizeof kLiterals.head);
    std::memcpy(table_.copyFrom, kLiterals.copyFrom, sizeof kLiterals.copyFrom);
    std::memcpy(table_.length, kLiterals.length, sizeof kLiterals.length);
    std::memcpy(table_.suffix, kLiterals.suffix, sizeof kLiterals.suffix);
    if (rows.Full()) return;
    anchor_ = rows.Cursor();
    reach_ = rows.End() - anchor_;
    LoadRow();
  }
  ~LzwStripDecoder() {
    if (!rowsFull_) std::memset(anchor_ + at_, 0, Space() < kChunk ? Space() : kChunk);
    SyncRow();
  }

  // False when the strip ran out before its end of information or holds a code that cannot
  // start a string.
  bool Decode() {
    if (rowsFull_) return true;
    if (const auto result = Start(); result.has_value()) return *result;
    for (;;) {
      Stop stop;
      switch (width_) {
        case 9: stop = Run<9, false>(); break;
        case 10: stop = Run<10, false>(); break;
        case 11: stop = Run<11, false>(); break;
        default: stop = tableFull_ ? Run<kMaxWidth, true>() : Run<kMaxWidth, false>(); break;
      }
      switch (stop) {
        case Stop::Widen:
          if (width_ < kMaxWidth) {
            ++width_;
          } else {
            tableFull_ = true;  // no more entries: every 12-bit code is in the table
          }
          break;
        case Stop::SlowWrite:
          WriteSlow(code_);
          if (rowsFull_) return true;
          break;
        case Stop::Clear:
          if (const auto result = Start(); result.has_value()) return *result;
          break;
        case Stop::End: return true;
        case Stop::OutOfData: return false;
      }
    }
  }

 private:
  // At the start and after Clear: the table holds the single bytes only, and the first code
  // is one of them and defines no string. Answers the strip's result when it ends there.
  std::optional<bool> Start() {
    nextFree_ = kFirstFree;
    width_ = 9;
    tableFull_ = false;
    uint32_t code = 0;
    do {
      if (!NextCode(width_, code)) return false;
    } while (code == kClear);
    if (code == kEndOfInformation) return true;
    if (code >= kFirstFree) return false;  // no string defined for it yet
    WriteSlow(code);
    if (rowsFull_) return true;
    return std::nullopt;
  }

  // Codes of kWidth bits until the next free code reaches the point where they widen (at 12
  // bits: until the table is full), or until something the fast path does not handle.
  template <uint32_t kWidth, bool kFull>
  Stop Run() {
    constexpr uint32_t kWidenAt =
        kWidth < kMaxWidth ? (1u << kWidth) - (Codes::kEarlyChange ? 1 : 0) : kTableSize;
    uint64_t bits = bits_;
    uint32_t count = count_;
    const uint8_t* in = in_;
    const uint8_t* const wideEnd = wideEnd_;
    uint8_t* const anchor = anchor_;
    ptrdiff_t at = at_;
    const ptrdiff_t headLimit = headLimit_;
    uint32_t nextFree = nextFree_;
    uint64_t previousHead = previousHead_;
    uint32_t previousLength = previousLength_;
    int32_t previousAt = previousAt_;
    Stop stop = Stop::Widen;
    while (kFull || nextFree != kWidenAt) {
      if (count < kWidth) {
        if (in < wideEnd) [[likely]] {
          // At least 56 bits after this, enough for four codes or more.
          Codes::Load8(bits, count, in);
          in += (63 - count) / 8;
          count |= 56;
        } else {
          while (count <= 56 && in < end_) {
            Codes::Load1(bits, count, *in++);
            count += 8;
          }
          if (count < kWidth) {
            stop = Stop::OutOfData;
            break;
          }
        }
      }
      uint32_t code = Codes::Take(bits, kWidth);
      count -= kWidth;
      if (code - kClear < 2) [[unlikely]] {
        stop = code == kClear ? Stop::Clear : Stop::End;
        break;
      }
      uint64_t head;
      uint32_t length;
      if constexpr (kFull) {
        head = table_.head[code];
        length = table_.length[code];
      } else {
        // The new entry is the previous string followed by the first byte of this one. A
        // code not yet in the table stands for that very entry, so its first byte is the
        // previous string's, and its head and length are the new entry's (entry 0 is read in
        // place of one not defined yet).
        const bool known = code < nextFree;
        const uint32_t found = known ? code : 0;
        const uint64_t foundHead = table_.head[found];
        const uint32_t foundLength = table_.length[found];
        const auto first = static_cast<uint8_t>(known ? foundHead : previousHead);
        const uint64_t extended =
            previousLength < kHeadBytes
                ? previousHead | uint64_t{first} << HeadShift(previousLength)
                : previousHead;
        table_.head[nextFree] = extended;
        table_.copyFrom[nextFree] = previousAt;
        table_.length[nextFree] = static_cast<uint16_t>(previousLength + 1);
        table_.suffix[nextFree] = first;
        head = known ? foundHead : extended;
        length = known ? foundLength : previousLength + 1;
        code = known ? code : nextFree;
        ++nextFree;
      }
      if (length > kHeadBytes || at >= headLimit) [[unlikely]] {
        code_ = code;
        stop = Stop::SlowWrite;
        break;
      }
      std::memcpy(anchor + at, &head, kHeadBytes);
      if constexpr (!kFull) {
        previousHead = head;
        previousLength = length;
        previousAt = static_cast<int32_t>(at);
      }
      at += static_cast<ptrdiff_t>(length);
    }
    bits_ = bits;
    count_ = count;
    in_ = in;
    at_ = at;
    nextFree_ = nextFree;
    previousHead_ = previousHead;
    previousLength_ = previousLength;
    previousAt_ = previousAt;
    return stop;
  }

  // Reads the next code of width bits; false when the strip has run out.
  bool NextCode(uint32_t width, uint32_t& code) {
    while (count_ <= 56 && in_ < end_) {
      Codes::Load1(bits_, count_, *in_++);
      count_ += 8;
    }
    if (count_ < width) return false;
    code = Codes::Take(bits_, width);
    count_ -= width;
    return true;
  }

  // Writes the string of code (in the table) at the cursor, wherever it is, and makes it the
  // previous string.
  void WriteSlow(uint32_t code) {
    const size_t length = table_.length[code];
    const uint64_t head = table_.head[code];
    const int32_t copyFrom = table_.copyFrom[code];
    int32_t where = static_cast<int32_t>(at_);
    uint8_t* to = anchor_ + at_;
    if (length <= kHeadBytes && at_ < headLimit_) {
      std::memcpy(to, &head, kHeadBytes);
      at_ += static_cast<ptrdiff_t>(length);
    } else if (Copyable(copyFrom) && length + kChunk <= Space() &&
               reach_ - copyFrom >= static_cast<ptrdiff_t>(length + kChunk)) {
      // A code not yet in the table when it came overlaps its source by its last byte, the
      // first byte of this very copy: the head store has written it before the chunks read it.
      std::memcpy(to, &head, kHeadBytes);
      CopyInChunks(to + kHeadBytes, anchor_ + copyFrom + kHeadBytes, length - kHeadBytes);
      at_ += static_cast<ptrdiff_t>(length);
    } else if (length < Space()) {
      Build(code, to + length);
      at_ += static_cast<ptrdiff_t>(length);
    } else {
      // Reaches the row's end: split over the rows.
      uint8_t work[kTableSize];
      Build(code, work + length);
      SyncRow();
      rows_.Write(work, length);
      LoadRow();
      where = kFromPrefix + static_cast<int32_t>(code);
    }
    previousHead_ = head;
    previousLength_ = static_cast<uint32_t>(length);
    previousAt_ = where;
  }

  static bool Copyable(int32_t copyFrom) {
    return copyFrom > kFromPrefix + static_cast<int32_t>(kTableSize);
  }

  // Writes the string of code exactly, ending just before end, from the strings it was made
  // of. Each step goes to an earlier entry, so the walk ends; only bytes written before this
  // string are copied (a string's own last byte is its suffix, never copied).
  void Build(uint32_t code, uint8_t* end) const {
    for (;;) {
      const size_t length = table_.length[code];
      if (length <= kHeadBytes) {
        std::memcpy(end - length, &table_.head[code], length);
        return;
      }
      *--end = table_.suffix[code];
      const int32_t copyFrom = table_.copyFrom[code];
      if (Copyable(copyFrom)) {
        std::memcpy(end - (length - 1), anchor_ + copyFrom, length - 1);
        return;
      }
      code = static_cast<uint32_t>(copyFrom - kFromPrefix);
    }
  }

  size_t Space() const { return static_cast<size_t>(rowEnd_ - at_); }
  void LoadRow() {
    rowsFull_ = rows_.Full();
    if (rowsFull_) return;
    at_ = rows_.Cursor() - anchor_;
    rowEnd_ = at_ + static_cast<ptrdiff_t>(rows_.RowSpace());
    headLimit_ = rowEnd_ - static_cast<ptrdiff_t>(kHeadBytes);
  }
  void SyncRow() {
    if (!rowsFull_) rows_.Advance(static_cast<size_t>(anchor_ + at_ - rows_.Cursor()));
    rowsFull_ = true;
  }

  // The code reader: the next count_ bits of the strip in bits_, placed as Codes says.
  uint64_t bits_ = 0;
  uint32_t count_ = 0;
  const uint8_t* in_;
  const uint8_t* wideEnd_;  // reads of 8 bytes from before here stay inside the strip
  const uint8_t* end_;

  // The rows, held as offsets from anchor_, where the strip started.
  TiffRowWriter& rows_;
  uint8_t* anchor_ = nullptr;
  ptrdiff_t at_ = 0;         // the cursor
  ptrdiff_t rowEnd_ = 0;     // the end of the current row
  ptrdiff_t headLimit_ = 0;  // a whole head fits in the row, with a byte after it, before here
  ptrdiff_t reach_ = 0;      // the end of the rows: rows written earlier lie below it
  bool rowsFull_ = true;

  // The table and the decoding state.
  uint32_t nextFree_ = kFirstFree;
  uint32_t width_ = 9;
  bool tableFull_ = false;
  uint32_t code_ = 0;  // the code Run left to WriteSlow
  uint64_t previousHead_ = 0;
  uint32_t previousLength_ = 0;
  int32_t previousAt_ = kFromPrefix;
  LzwTable table_;
};

}  // namespace

bool DecodeLzwStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows) {
  if (size >= 2 && strip[0] == 0 && (strip[1] & 1) != 0) {
    LzwStripDecoder<EarlyCodes> decoder(strip, size, rows);
    return decoder.Decode();
  }
  LzwStripDecoder<CurrentCodes> decoder(strip, size, rows);
  return decoder.Decode();
}

}  // namespace lumio
