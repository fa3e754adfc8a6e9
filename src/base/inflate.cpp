// Codes are decoded through tables indexed by the next bits of the stream: 11 bits for
// literals and lengths, 8 for distances, with subtables for longer codes (primary entries, then
// at most one subtable per code longer than the primary bits, each of at most 2^(15 - primary
// bits) entries); one table entry gives a whole literal, length base or distance base, and one
// shift takes its code and extra bits together. The bit buffer is refilled by one 8-byte load
// while the current input piece lasts, and every step of the code loops starts with at least
// 56 bits in it, enough for a length, a distance and their extra bits. Input pieces are joined
// in the bit buffer only, so a code may span two of them.
#include "base/inflate.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/byte_order.h"

namespace lumio {
namespace {

// A table entry: bits 0-7 the bits to consume, the code's own and its extra bits together (of
// a subtable pointer: the primary bits), so one shift takes both; bits 8-11 the code's own bits,
// above which its extra bits lie (of a subtable pointer: the subtable's index bits); bits 12-15
// the kind; bits 16-31 the value (literal, base, or a subtable's first entry). An entry without
// a kind is invalid.
enum Kind : uint32_t {
  kInvalid = 0,
  kLiteral = 1u << 12,
  kLength = 1u << 13,
  kDistance = 1u << 13,  // in the distance table
  kSubtable = 1u << 14,
  kEnd = 1u << 15,
};
constexpr uint32_t kKinds = kLiteral | kLength | kSubtable | kEnd;

// An entry before its code's bits are known: the kind, the count of extra bits, the value.
constexpr uint32_t MakeEntry(uint32_t kind, uint32_t extra, uint32_t value) {
  return kind | extra | value << 16;
}
// The entry of a code of codeBits bits (in its table: past the primary bits for a subtable's).
constexpr uint32_t WithCodeBits(uint32_t entry, uint32_t codeBits) {
  return (entry + codeBits) | codeBits << 8;
}
uint32_t BitsOf(uint32_t entry) { return entry & 0xFF; }
bool Is(uint32_t entry, Kind kind) { return (entry & kind) != 0; }
uint32_t CodeBitsOf(uint32_t entry) { return (entry >> 8) & 15; }
uint32_t ValueOf(uint32_t entry) { return entry >> 16; }
// The value with its extra bits, from the bits as they were before the entry was consumed.
uint32_t ValueWithExtra(uint32_t entry, uint64_t before) {
  const auto taken = static_cast<uint32_t>(before) & ((1u << BitsOf(entry)) - 1);
  return ValueOf(entry) + (taken >> CodeBitsOf(entry));
}
// The entry a subtable pointer leads to, from the bits after the primary ones.
uint32_t SubtableEntry(const uint32_t* table, uint32_t pointer, uint64_t bits) {
  const uint32_t index = static_cast<uint32_t>(bits) & ((1u << CodeBitsOf(pointer)) - 1);
  return table[ValueOf(pointer) + index];
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr uint32_t kMaxCodeBits = 15;
constexpr uint32_t kCodeLengthBits = 7;
constexpr uint32_t kLitLenSymbols = 288;
constexpr uint32_t kDistanceSymbols = 32;

uint32_t LitLenEntry(uint32_t symbol) {
  if (symbol < 256) return MakeEntry(kLiteral, 0, symbol);
  if (symbol == 256) return MakeEntry(kEnd, 0, 0);
  if (symbol < 286) return MakeEntry(kLength, kLengthExtra[symbol - 257], kLengthBase[symbol - 257]);
  return MakeEntry(kInvalid, 0, 0);
}
uint32_t DistanceEntry(uint32_t symbol) {
  return symbol < 30 ? MakeEntry(kDistance, kDistanceExtra[symbol], kDistanceBase[symbol])
                     : MakeEntry(kInvalid, 0, 0);
}
uint32_t CodeLengthEntry(uint32_t symbol) { return MakeEntry(kLiteral, 0, symbol); }

struct ByteReversal {
  uint8_t of[256];
};
constexpr ByteReversal MakeByteReversal() {
  ByteReversal r{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t reversed = 0;
    for (uint32_t b = 0; b < 8; ++b) reversed |= ((i >> b) & 1) << (7 - b);
    r.of[i] = static_cast<uint8_t>(reversed);
  }
  return r;
}
constexpr ByteReversal kByteReversal = MakeByteReversal();

// The low bits bits of code in the other order (bits <= 15).
uint32_t Reverse(uint32_t code, uint32_t bits) {
  const uint32_t reversed16 = uint32_t{kByteReversal.of[code & 0xFF]} << 8 | kByteReversal.of[(code >> 8) & 0xFF];
  return reversed16 >> (16 - bits);
}

// Fills the table of the canonical code whose lengths are given; false when the lengths
// over-subscribe the code. The codes are laid out in canonical order (by length, then symbol).
// Those of the primary bits or fewer go in by doubling: the table of the codes up to length
// bits, 2^length entries, is copied after itself before the codes one bit longer go into the
// doubled one, each at its own single entry. The longer codes sharing a primary bit pattern
// follow one another, and each such run gets its subtable when it starts. Of an incomplete
// code, the bit patterns it leaves out stay invalid entries.
bool BuildTable(const uint8_t* lengths, uint32_t symbols, uint32_t primaryBits, uint32_t* table,
                uint32_t (*entryFor)(uint32_t)) {
  uint32_t count[kMaxCodeBits + 1] = {};
  for (uint32_t s = 0; s < symbols; ++s) ++count[lengths[s]];
  count[0] = 0;
  int32_t left = 1;
  uint32_t longest = 0;
  uint32_t firstOf[kMaxCodeBits + 2] = {};  // where each length's symbols start in sorted
  for (uint32_t length = 1; length <= kMaxCodeBits; ++length) {
    left = left * 2 - static_cast<int32_t>(count[length]);
    if (left < 0) return false;
    if (count[length] != 0) longest = length;
    firstOf[length + 1] = firstOf[length] + count[length];
  }
  uint16_t sorted[kLitLenSymbols];
  uint32_t next[kMaxCodeBits + 1];
  std::copy(firstOf, firstOf + kMaxCodeBits + 1, next);
  for (uint32_t s = 0; s < symbols; ++s) {
    if (lengths[s] != 0) sorted[next[lengths[s]]++] = static_cast<uint16_t>(s);
  }
  const bool complete = left == 0;
  uint32_t i = 0, code = 0;  // the next code in canonical order, and its bits
  table[0] = 0;
  for (uint32_t length = 1; length <= primaryBits; ++length) {
    const uint32_t size = 1u << (length - 1);
    std::memcpy(table + size, table, size * sizeof *table);
    for (; i < firstOf[length + 1]; ++i, ++code) {
      table[Reverse(code, length)] = WithCodeBits(entryFor(sorted[i]), length);
    }
    code <<= 1;
  }
  const uint32_t primary = 1u << primaryBits;
  const uint32_t subBits = longest > primaryBits ? longest - primaryBits : 0;
  uint32_t used = primary;
  uint32_t subtablePattern = primary;  // none yet
  uint32_t subtable = 0;
  for (uint32_t length = primaryBits + 1; length <= longest; ++length, code <<= 1) {
    for (; i < firstOf[length + 1]; ++i, ++code) {
      const uint32_t reversed = Reverse(code, length);
      if ((reversed & (primary - 1)) != subtablePattern) {
        subtablePattern = reversed & (primary - 1);
        subtable = used;
        used += 1u << subBits;
        table[subtablePattern] = MakeEntry(kSubtable, primaryBits, subtable) | subBits << 8;
        if (!complete) std::fill(table + subtable, table + used, 0u);
      }
      const uint32_t rest = length - primaryBits;
      const uint32_t entry = WithCodeBits(entryFor(sorted[i]), rest);
      for (uint32_t at = reversed >> primaryBits; at < (1u << subBits); at += 1u << rest) {
        table[subtable + at] = entry;
      }
    }
  }
  return true;
}

}  // namespace

// At least 56 bits in the buffer: by one 8-byte load while the input piece holds one.
inline void Inflater::Refill() {
  if (end_ - in_ >= 8) {
    bits_ |= LoadLe64(in_) << left_;
    in_ += (63 - left_) >> 3;
    left_ |= 56;
  } else {
    RefillBytes();
  }
}

Inflater::Inflater(InflateFormat format, const uint8_t* in, size_t size, InflateWindow* window)
    : stage_(format == InflateFormat::kZlib ? Stage::kHeader : Stage::kBlock),
      in_(in),
      end_(in + size),
      inputDone_(true),
      window_(window) {}

Inflater::Inflater(InflateFormat format, InflateInput input, void* context, InflateWindow* window)
    : stage_(format == InflateFormat::kZlib ? Stage::kHeader : Stage::kBlock),
      input_(input),
      context_(context),
      window_(window) {}

size_t Inflater::Fill(uint8_t* out, size_t n) {
  start_ = out;
  out_ = out;
  outEnd_ = out + n;
  // Every step consumes input bits or fills output, so the loop ends with the input.
  while (out_ < outEnd_) {
    bool fine = false;
    switch (stage_) {
      case Stage::kHeader: fine = ZlibHeader(); break;
      case Stage::kBlock: fine = BlockHeader(); break;
      case Stage::kStored: fine = Stored(); break;
      case Stage::kCodes: fine = Codes(); break;
      case Stage::kEnded:
      case Stage::kFailed: break;
    }
    if (!fine) {
      if (stage_ != Stage::kEnded) stage_ = Stage::kFailed;
      break;
    }
  }
  const auto written = static_cast<size_t>(out_ - start_);
  if (written < n && stage_ != Stage::kEnded) stage_ = Stage::kFailed;
  if (window_ != nullptr) Remember(start_, written);
  return written;
}

bool Inflater::ZlibHeader() {
  Refill();
  const uint32_t method = Take(8), flags = Take(8);
  if (Overran()) return false;
  stage_ = Stage::kBlock;
  return (method & 15) == 8 && (method >> 4) <= 7 && (method * 256 + flags) % 31 == 0 &&
         (flags & 0x20) == 0;  // no preset dictionary
}

bool Inflater::BlockHeader() {
  Refill();
  last_ = Take(1) != 0;
  const uint32_t type = Take(2);
  bool fine = false;
  switch (type) {
    case 0: {
      Take(left_ & 7);  // at least 46 bits are left: the lengths are in the buffer
      const uint32_t length = Take(16);
      fine = (length ^ Take(16)) == 0xFFFF;
      pendingLength_ = length;
      stage_ = Stage::kStored;
      break;
    }
    case 1: fine = FixedTables(); stage_ = Stage::kCodes; break;
    case 2: fine = DynamicTables(); stage_ = Stage::kCodes; break;
    default: return false;
  }
  return fine && !Overran();
}

// The bytes still in the bit buffer first, then straight from the input pieces.
bool Inflater::Stored() {
  while (pendingLength_ != 0 && left_ != 0 && out_ < outEnd_) {
    *out_++ = static_cast<uint8_t>(Take(8));
    --pendingLength_;
    if (Overran()) return false;
  }
  if (left_ == 0) bits_ = 0;  // what a wide load left above the buffer's bits is read below
  while (pendingLength_ != 0 && out_ < outEnd_) {
    if (in_ == end_ && !NextPiece()) return false;
    const size_t n = std::min({pendingLength_, static_cast<size_t>(end_ - in_),
                               static_cast<size_t>(outEnd_ - out_)});
    std::memcpy(out_, in_, n);
    out_ += n;
    in_ += n;
    pendingLength_ -= n;
  }
  if (pendingLength_ == 0) stage_ = last_ ? Stage::kEnded : Stage::kBlock;
  return true;
}

bool Inflater::FixedTables() {
  uint8_t lengths[kLitLenSymbols + kDistanceSymbols];
  std::fill(lengths, lengths + 144, uint8_t{8});
  std::fill(lengths + 144, lengths + 256, uint8_t{9});
  std::fill(lengths + 256, lengths + 280, uint8_t{7});
  std::fill(lengths + 280, lengths + 288, uint8_t{8});
  std::fill(lengths + 288, lengths + 320, uint8_t{5});
  return BuildTable(lengths, kLitLenSymbols, kLitLenBits, litLen_, LitLenEntry) &&
         BuildTable(lengths + kLitLenSymbols, kDistanceSymbols, kDistanceBits, distance_,
                    DistanceEntry);
}

bool Inflater::DynamicTables() {
  Refill();
  const uint32_t litLenCount = Take(5) + 257;
  const uint32_t distanceCount = Take(5) + 1;
  const uint32_t codeLengthCount = Take(4) + 4;
  if (litLenCount > 286 || distanceCount > 30) return false;
  uint8_t codeLengths[19] = {};
  for (uint32_t i = 0; i < codeLengthCount; ++i) {
    Refill();
    codeLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(Take(3));
  }
  if (Overran()) return false;
  uint32_t codeLengthTable[1u << kCodeLengthBits];
  if (!BuildTable(codeLengths, 19, kCodeLengthBits, codeLengthTable, CodeLengthEntry)) {
    return false;
  }
  uint8_t lengths[286 + 30] = {};
  const uint32_t total = litLenCount + distanceCount;
  for (uint32_t i = 0; i < total;) {
    Refill();
    if (Overran()) return false;
    const uint32_t entry = codeLengthTable[bits_ & ((1u << kCodeLengthBits) - 1)];
    if ((entry & kKinds) == 0) return false;
    Take(BitsOf(entry));
    const uint32_t symbol = ValueOf(entry);
    if (symbol < 16) {
      lengths[i++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    uint32_t repeat = 0;
    if (symbol == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + Take(2);
    } else {
      repeat = symbol == 17 ? 3 + Take(3) : 11 + Take(7);
    }
    if (repeat > total - i) return false;
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
  }
  if (lengths[256] == 0) return false;  // a block must be able to end
  return BuildTable(lengths, litLenCount, kLitLenBits, litLen_, LitLenEntry) &&
         BuildTable(lengths + litLenCount, distanceCount, kDistanceBits, distance_, DistanceEntry);
}

namespace {

// The fast loop's margins. Input: a turn refills at most twice, each load reading 8 bytes and
// taking up to 7, and the first turn follows one more refill, so at most 22 bytes are read from
// where the check was made.
constexpr ptrdiff_t kFastInput = 32;
// The bytes a match copy may write past the match's end (CopyNear: 32 bytes for one of 3).
constexpr size_t kCopyOver = 29;
// Output: two literals and a longest match with the word stores past its end.
constexpr ptrdiff_t kFastRoom = 2 + 258 + kCopyOver;

// At least 56 bits in the buffer from one 8-byte load; the 8 bytes must be in the input. Bits
// above left may hold the next byte's bits, which the next load puts there again.
inline void RefillWord(uint64_t& bits, uint32_t& left, const uint8_t*& in) {
  bits |= LoadLe64(in) << left;
  in += (63 - left) >> 3;
  left |= 56;
}
inline void Consume(uint64_t& bits, uint32_t& left, uint32_t entry) {
  bits >>= BitsOf(entry);
  left -= BitsOf(entry);
}

// A distance below 8 repeats a pattern of that many bytes: the word holding the first 8 bytes of
// the repeats fits again at every multiple of the distance, so it is stored at the greatest
// multiple within a word, then the next.
constexpr uint64_t kPatternSpread[8] = {0,
                                        0x0101010101010101,
                                        0x0001000100010001,
                                        0x0001000001000001,
                                        0x0000000100000001,
                                        0x0000010000000001,
                                        0x0001000000000001,
                                        0x0100000000000001};
constexpr uint8_t kPatternStep[8] = {0, 8, 8, 6, 8, 5, 6, 7};

template <size_t kWord>
inline __attribute__((always_inline)) void CopyWord(uint8_t* out, const uint8_t* from) {
  uint8_t word[kWord];
  std::memcpy(word, from, kWord);
  std::memcpy(out, word, kWord);
}
// Each word reads bytes already written (the distance is at least a word); what lies past the
// match is written over by what follows (or lies in the room left).
template <size_t kWord>
inline __attribute__((always_inline)) void CopyWords(uint8_t* out, const uint8_t* from,
                                                     uint8_t* target) {
  do {
    CopyWord<kWord>(out, from);
    out += kWord;
    from += kWord;
  } while (out < target);
}
// A match whose bytes all lie in the output before out, written in whole words front to back;
// up to kCopyOver bytes past its end are written over, and up to 7 bytes of room read. Answers
// the match's end.
inline __attribute__((always_inline)) uint8_t* CopyNear(uint8_t* out, size_t distance,
                                                        size_t length) {
  const uint8_t* from = out - distance;
  uint8_t* const target = out + length;
  if (distance >= 16) {
    // Most matches are short: their first 32 bytes without a loop.
    CopyWord<16>(out, from);
    CopyWord<16>(out + 16, from + 16);
    if (length > 32) CopyWords<16>(out + 32, from + 32, target);
    return target;
  }
  if (distance >= 8) {
    CopyWords<8>(out, from, target);
    return target;
  }
  // The pattern's bytes, and bytes of the room past them that the mask drops.
  const uint64_t pattern =
      (LoadLe64(from) & ((uint64_t{1} << (8 * distance)) - 1)) * kPatternSpread[distance];
  const size_t step = kPatternStep[distance];
  do {
    std::memcpy(out, &pattern, 8);
    out += step;
  } while (out < target);
  return target;
}

}  // namespace

// While the input piece holds kFastInput bytes and the output room for kFastRoom, a turn needs
// no checks for either end (no byte past the input can be in the buffer then). Every turn starts
// with at least 56 bits in the buffer and the entry of its first code looked up. A turn decodes
// up to three literals, or up to two and then a match; the next entry is looked up before the
// refill and the match copy, which then overlap with it.
Inflater::Stop Inflater::FastCodes(Cursor& cursor, Match& far) const {
  constexpr uint32_t kLitLenMask = (1u << kLitLenBits) - 1;
  constexpr uint32_t kDistanceMask = (1u << kDistanceBits) - 1;
  uint64_t bits = cursor.bits;
  uint32_t left = cursor.left;
  const uint8_t* in = cursor.in;
  uint8_t* out = cursor.out;
  const uint8_t* const end = end_;
  const uint8_t* const start = start_;
  uint8_t* const outEnd = outEnd_;
  const uint32_t* const litLen = litLen_;
  const uint32_t* const distances = distance_;
  const size_t windowFill = windowFill_;
  const uint8_t* const windowEnd = window_ != nullptr ? window_->bytes + windowFill : nullptr;
  Stop stop = Stop::kMargin;
  RefillWord(bits, left, in);
  uint32_t entry = litLen[bits & kLitLenMask];
  do {
    uint64_t before = bits;
    Consume(bits, left, entry);
    if (Is(entry, kLiteral)) {
      // Three primary codes take at most 33 of the 56 bits: enough for the lookups after.
      uint32_t literal = ValueOf(entry);
      entry = litLen[bits & kLitLenMask];
      before = bits;
      Consume(bits, left, entry);
      *out++ = static_cast<uint8_t>(literal);
      if (Is(entry, kLiteral)) {
        literal = ValueOf(entry);
        entry = litLen[bits & kLitLenMask];
        before = bits;
        Consume(bits, left, entry);
        *out++ = static_cast<uint8_t>(literal);
        if (Is(entry, kLiteral)) {
          literal = ValueOf(entry);
          entry = litLen[bits & kLitLenMask];
          RefillWord(bits, left, in);
          *out++ = static_cast<uint8_t>(literal);
          continue;
        }
      }
    }
    // Two primary literals and a long code through a subtable leave at least 14 bits.
    if (!Is(entry, kLength)) [[unlikely]] {
      if (Is(entry, kSubtable)) {
        entry = SubtableEntry(litLen, entry, bits);
        before = bits;
        Consume(bits, left, entry);
        if (Is(entry, kLiteral)) {
          const uint32_t literal = ValueOf(entry);
          entry = litLen[bits & kLitLenMask];
          RefillWord(bits, left, in);
          *out++ = static_cast<uint8_t>(literal);
          continue;
        }
      }
      if (!Is(entry, kLength)) {
        stop = Is(entry, kEnd) ? Stop::kBlockEnd : Stop::kDamaged;
        break;
      }
    }
    const uint32_t length = ValueWithExtra(entry, before);
    // At least 14 bits are left: the distance's lookup needs no refill, which adds only bits
    // above them (and is there for the distance's extra bits and the next lookup).
    entry = distances[bits & kDistanceMask];
    RefillWord(bits, left, in);
    if (Is(entry, kSubtable)) [[unlikely]] {
      Consume(bits, left, entry);
      entry = SubtableEntry(distances, entry, bits);
    }
    if (!Is(entry, kDistance)) [[unlikely]] {
      stop = Stop::kDamaged;
      break;
    }
    before = bits;
    Consume(bits, left, entry);
    const size_t distance = ValueWithExtra(entry, before);
    // Before this Fill's output: from the window when the match and the words read past it
    // lie there, else through CopyFar.
    const size_t produced = static_cast<size_t>(out - start);
    const bool inWindow = distance > produced;
    const size_t back = distance - produced;
    if (inWindow && (back > windowFill || back < length + kCopyOver)) [[unlikely]] {
      far = {length, distance};
      stop = Stop::kFar;
      break;
    }
    // A distance takes at most 28 bits: the next lookup has its bits before the refill.
    entry = litLen[bits & kLitLenMask];
    RefillWord(bits, left, in);
    if (inWindow) [[unlikely]] {
      CopyWords<16>(out, windowEnd - back, out + length);
      out += length;
    } else {
      out = CopyNear(out, distance, length);
    }
  } while (end - in >= kFastInput && outEnd - out >= kFastRoom);
  cursor = {bits, left, in, out};
  return stop;
}

// One symbol, or up to three literals, with every check.
Inflater::Stop Inflater::CarefulCodes(Cursor& cursor, Match& far) {
  constexpr uint32_t kLitLenMask = (1u << kLitLenBits) - 1;
  constexpr uint32_t kDistanceMask = (1u << kDistanceBits) - 1;
  if (cursor.out == outEnd_) return Stop::kFull;
  if (end_ - cursor.in >= 8) {
    RefillWord(cursor.bits, cursor.left, cursor.in);
  } else {
    bits_ = cursor.bits, left_ = cursor.left, in_ = cursor.in;
    Refill();
    cursor.bits = bits_, cursor.left = left_, cursor.in = in_;
    if (Overran()) return Stop::kDamaged;
  }
  uint64_t bits = cursor.bits;
  uint32_t left = cursor.left;
  uint8_t* out = cursor.out;
  const uint32_t overrun = overrun_;
  uint8_t* const outEnd = outEnd_;
  // Near the end, the bits just used may have been zeros past it.
  const auto overran = [&] { return overrun != 0 && left < 8 * overrun; };
  const auto done = [&](Stop stop) {
    cursor.bits = bits, cursor.left = left, cursor.out = out;
    return stop;
  };
  uint32_t entry = litLen_[bits & kLitLenMask];
  if (Is(entry, kSubtable)) {
    Consume(bits, left, entry);
    entry = SubtableEntry(litLen_, entry, bits);
  }
  uint64_t before = bits;
  Consume(bits, left, entry);
  if (overran()) return Stop::kDamaged;
  if (Is(entry, kLiteral)) {
    *out++ = static_cast<uint8_t>(ValueOf(entry));
    // At least 41 bits are left: up to two more literals of primary codes without a refill;
    // anything else is decoded again after one.
    for (int more = 0; more < 2; ++more) {
      const uint32_t next = litLen_[bits & kLitLenMask];
      if (!Is(next, kLiteral) || out == outEnd || overrun != 0) break;
      Consume(bits, left, next);
      *out++ = static_cast<uint8_t>(ValueOf(next));
    }
    return done(Stop::kMargin);
  }
  if (!Is(entry, kLength)) return done(Is(entry, kEnd) ? Stop::kBlockEnd : Stop::kDamaged);
  const uint32_t length = ValueWithExtra(entry, before);
  entry = distance_[bits & kDistanceMask];
  if (Is(entry, kSubtable)) {
    Consume(bits, left, entry);
    entry = SubtableEntry(distance_, entry, bits);
  }
  if (!Is(entry, kDistance)) return Stop::kDamaged;
  before = bits;
  Consume(bits, left, entry);
  const size_t distance = ValueWithExtra(entry, before);
  if (overran()) return Stop::kDamaged;
  if (distance > static_cast<size_t>(out - start_) ||
      static_cast<size_t>(outEnd - out) < length + kCopyOver) {
    far = {length, distance};
    return done(Stop::kFar);
  }
  out = CopyNear(out, distance, length);
  return done(Stop::kMargin);
}

// The symbols of a block up to its end code or until the output is full: the fast loop while
// the input and the output have room, careful steps otherwise.
bool Inflater::Codes() {
  if (pendingLength_ != 0) {  // a match the last Fill had no room for
    const size_t length = pendingLength_;
    pendingLength_ = 0;
    if (!CopyFar(out_, length, pendingDistance_)) return false;
  }
  Cursor cursor{bits_, left_, in_, out_};
  Match far{};
  Stop stop = Stop::kMargin;
  while (stop == Stop::kMargin) {
    stop = end_ - cursor.in >= kFastInput && outEnd_ - cursor.out >= kFastRoom
               ? FastCodes(cursor, far)
               : CarefulCodes(cursor, far);
    if (stop == Stop::kFar) {
      stop = CopyFar(cursor.out, far.length, far.distance) ? Stop::kMargin : Stop::kDamaged;
    }
  }
  bits_ = cursor.bits;
  left_ = cursor.left;
  in_ = cursor.in;
  out_ = cursor.out;
  if (stop == Stop::kBlockEnd) stage_ = last_ ? Stage::kEnded : Stage::kBlock;
  return stop != Stop::kDamaged;
}

// A match byte by byte: one that reaches back past this Fill's output into the window, or one
// near the output's end, of which what finds no room is kept for the next Fill.
bool Inflater::CopyFar(uint8_t*& out, size_t length, size_t distance) {
  const auto produced = static_cast<size_t>(out - start_);
  const size_t n = std::min(length, static_cast<size_t>(outEnd_ - out));
  size_t i = 0;
  if (distance > produced) {
    const size_t back = distance - produced;
    if (back > windowFill_) return false;
    const size_t fromWindow = std::min(n, back);
    std::memcpy(out, window_->bytes + windowFill_ - back, fromWindow);
    i = fromWindow;
  }
  for (; i < n; ++i) out[i] = start_[produced + i - distance];
  out += n;
  pendingLength_ = length - n;
  pendingDistance_ = distance;
  return true;
}

// Keeps the last 32 KiB of the stream's output in the window.
void Inflater::Remember(const uint8_t* out, size_t n) {
  if (n >= kInflateWindowBytes) {
    std::memcpy(window_->bytes, out + n - kInflateWindowBytes, kInflateWindowBytes);
    windowFill_ = kInflateWindowBytes;
    return;
  }
  const size_t keep = std::min(windowFill_, kInflateWindowBytes - n);
  std::memmove(window_->bytes, window_->bytes + windowFill_ - keep, keep);
  std::memcpy(window_->bytes + keep, out, n);
  windowFill_ = keep + n;
}

bool Inflater::NextPiece() {
  while (!inputDone_) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!input_(context_, &data, &size)) {
      inputDone_ = true;
      break;
    }
    if (size != 0) {
      in_ = data;
      end_ = data + size;
      return true;
    }
  }
  return false;
}

// Near the input piece's end, byte by byte: the input's bytes, then zero bytes past its end,
// counted.
void Inflater::RefillBytes() {
  while (left_ <= 56) {
    if (in_ == end_ && !NextPiece()) {
      ++overrun_;
    } else {
      bits_ |= uint64_t{*in_++} << left_;
    }
    left_ += 8;
  }
}

uint32_t Inflater::Take(uint32_t n) {
  const auto value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
  bits_ >>= n;
  left_ -= n;
  return value;
}

InflateResult InflateZlib(const uint8_t* in, size_t size, uint8_t* out, size_t capacity) {
  Inflater inflater(InflateFormat::kZlib, in, size);
  const size_t written = inflater.Fill(out, capacity);
  return {written, written == capacity || inflater.Ended()};
}

}  // namespace lumio
