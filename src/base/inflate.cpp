// Codes are decoded through tables indexed by the next bits of the stream: 11 bits for
// literals and lengths, 8 for distances, with subtables for longer codes (primary entries, then
// at most one subtable per code longer than the primary bits, each of at most 2^(15 - primary
// bits) entries); one table entry gives a whole literal, length base or distance base with the
// count of its extra bits. The bit buffer is refilled by one 8-byte load while the current
// input piece lasts, and every iteration of the code loop starts with at least 56 bits in it,
// enough for a length, a distance and their extra bits. Input pieces are joined in the bit
// buffer only, so a code may span two of them.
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
  return table[ValueOf(pointer) + (static_cast<uint32_t>(bits) & ((1u << CodeBitsOf(pointer)) - 1))];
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
// over-subscribe the code. Bit patterns an incomplete code leaves out stay invalid entries.
bool BuildTable(const uint8_t* lengths, uint32_t symbols, uint32_t primaryBits, uint32_t* table,
                uint32_t (*entryFor)(uint32_t)) {
  uint32_t count[kMaxCodeBits + 1] = {};
  for (uint32_t s = 0; s < symbols; ++s) ++count[lengths[s]];
  count[0] = 0;
  int32_t left = 1;
  uint32_t longest = 0;
  for (uint32_t length = 1; length <= kMaxCodeBits; ++length) {
    left = left * 2 - static_cast<int32_t>(count[length]);
    if (left < 0) return false;
    if (count[length] != 0) longest = length;
  }
  uint32_t next[kMaxCodeBits + 1] = {};
  for (uint32_t length = 1, code = 0; length <= kMaxCodeBits; ++length) {
    code = (code + count[length - 1]) << 1;
    next[length] = code;
  }
  const uint32_t primary = 1u << primaryBits;
  const uint32_t subBits = longest > primaryBits ? longest - primaryBits : 0;
  std::fill(table, table + primary, 0u);
  uint32_t used = primary;
  for (uint32_t s = 0; s < symbols; ++s) {
    const uint32_t length = lengths[s];
    if (length == 0) continue;
    const uint32_t reversed = Reverse(next[length]++, length);
    if (length <= primaryBits) {
      const uint32_t entry = WithCodeBits(entryFor(s), length);
      for (uint32_t i = reversed; i < primary; i += 1u << length) table[i] = entry;
      continue;
    }
    uint32_t& head = table[reversed & (primary - 1)];
    if (!Is(head, kSubtable)) {
      head = MakeEntry(kSubtable, primaryBits, used) | subBits << 8;
      std::fill(table + used, table + used + (1u << subBits), 0u);
      used += 1u << subBits;
    }
    const uint32_t rest = length - primaryBits;
    const uint32_t entry = WithCodeBits(entryFor(s), rest);
    for (uint32_t i = reversed >> primaryBits; i < (1u << subBits); i += 1u << rest) {
      table[ValueOf(head) + i] = entry;
    }
  }
  return true;
}

}  // namespace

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

// A match whose bytes all lie in the output before out, copied in whole words front to back;
// up to 7 bytes past its end are written over. Answers the match's end.
uint8_t* CopyNear(uint8_t* out, size_t distance, size_t length) {
  const uint8_t* from = out - distance;
  uint8_t* const target = out + length;
  if (distance >= 8) {
    // Each word reads bytes already written; what lies past the match is written over by what
    // follows (or lies in the room left).
    do {
      uint64_t word;
      std::memcpy(&word, from, 8);
      std::memcpy(out, &word, 8);
      out += 8;
      from += 8;
    } while (out < target);
  } else if (distance == 1) {
    const uint64_t word = *from * uint64_t{0x0101010101010101};
    do {
      std::memcpy(out, &word, 8);
      out += 8;
    } while (out < target);
  } else {
    // A distance below 8 repeats a pattern of that many bytes, so each byte also equals the
    // one a whole number of patterns (period, at least 8) before it: the first period bytes
    // one by one, the rest as whole words from there.
    const size_t period = distance * ((7 + distance) / distance);
    const size_t head = length < period ? length : period;
    for (size_t i = 0; i < head; ++i) out[i] = from[i];
    for (size_t i = head; i < length; i += 8) {
      uint64_t word;
      std::memcpy(&word, out + i - period, 8);
      std::memcpy(out + i, &word, 8);
    }
  }
  return target;
}

}  // namespace

// The symbols of a block up to its end code or until the output is full. Everything the loops
// read is held in locals: the byte stores into the output could alias the members, which would
// force them to be reloaded after every byte. While the input piece holds kFastInput bytes and
// the output room for kFastRoom, the fast loop runs without checks for either end (no byte past
// the input can be in the buffer then); the careful steps make them, one symbol or match each.
bool Inflater::Codes() {
  uint8_t* out = out_;
  if (pendingLength_ != 0) {  // a match the last Fill had no room for
    const size_t length = pendingLength_;
    pendingLength_ = 0;
    if (!CopyFar(out, length, pendingDistance_)) return false;
  }
  uint64_t bits = bits_;
  uint32_t left = left_;
  const uint8_t* in = in_;
  const uint8_t* end = end_;
  uint8_t* const start = start_;
  uint8_t* const outEnd = outEnd_;
  const uint32_t* const litLen = litLen_;
  const uint32_t* const distances = distance_;
  uint32_t overrun = overrun_;
  constexpr uint32_t kLitLenMask = (1u << kLitLenBits) - 1;
  constexpr uint32_t kDistanceMask = (1u << kDistanceBits) - 1;
  // A turn of the fast loop starts with at least this many input bytes (less the 7 at most its
  // first refill took): it refills twice more, each load reading 8 bytes and taking up to 7.
  constexpr ptrdiff_t kFastInput = 32;
  // and room for two literals and a longest match with the word stores past its end.
  constexpr ptrdiff_t kFastRoom = 2 + 258 + 8;
  // At least 56 bits in the buffer, from one 8-byte load.
  const auto refill = [&] {
    bits |= LoadLe64(in) << left;
    in += (63 - left) >> 3;
    left |= 56;
  };
  const auto consume = [&](uint32_t entry) {
    bits >>= BitsOf(entry);
    left -= BitsOf(entry);
  };
  const auto endBlock = [&] { stage_ = last_ ? Stage::kEnded : Stage::kBlock; };
  // A match through CopyFar, which takes a pointer's address: out itself then stays in a
  // register.
  const auto copyFar = [&](size_t length, size_t distance) {
    uint8_t* at = out;
    const bool fine = CopyFar(at, length, distance);
    out = at;
    return fine;
  };
  enum class Step { kOn, kStop, kDamaged };

  // Every turn starts with at least 56 bits in the buffer and the entry of its first code looked
  // up. A turn decodes up to three literals, or up to two and then a match; the next entry is
  // looked up before the refill and the match copy, which can then overlap with it.
  const auto fast = [&]() -> Step {
    refill();
    uint32_t entry = litLen[bits & kLitLenMask];
    do {
      uint64_t before = bits;
      consume(entry);
      if (Is(entry, kLiteral)) {
        // Three primary codes take at most 33 of the 56 bits: enough for the lookups after.
        uint32_t literal = ValueOf(entry);
        entry = litLen[bits & kLitLenMask];
        before = bits;
        consume(entry);
        *out++ = static_cast<uint8_t>(literal);
        if (Is(entry, kLiteral)) {
          literal = ValueOf(entry);
          entry = litLen[bits & kLitLenMask];
          before = bits;
          consume(entry);
          *out++ = static_cast<uint8_t>(literal);
          if (Is(entry, kLiteral)) {
            literal = ValueOf(entry);
            entry = litLen[bits & kLitLenMask];
            refill();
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
          consume(entry);
          if (Is(entry, kLiteral)) {
            const uint32_t literal = ValueOf(entry);
            entry = litLen[bits & kLitLenMask];
            refill();
            *out++ = static_cast<uint8_t>(literal);
            continue;
          }
        }
        if (!Is(entry, kLength)) {
          if (!Is(entry, kEnd)) return Step::kDamaged;
          endBlock();
          return Step::kStop;
        }
      }
      const uint32_t length = ValueWithExtra(entry, before);
      refill();
      entry = distances[bits & kDistanceMask];
      if (Is(entry, kSubtable)) [[unlikely]] {
        consume(entry);
        entry = SubtableEntry(distances, entry, bits);
      }
      if (!Is(entry, kDistance)) [[unlikely]] return Step::kDamaged;
      before = bits;
      consume(entry);
      const size_t distance = ValueWithExtra(entry, before);
      // A distance takes at most 28 bits: the next lookup has its bits before the refill.
      entry = litLen[bits & kLitLenMask];
      refill();
      if (distance > static_cast<size_t>(out - start)) [[unlikely]] {
        if (!copyFar(length, distance)) return Step::kDamaged;
      } else {
        out = CopyNear(out, distance, length);
      }
    } while (end - in >= kFastInput && outEnd - out >= kFastRoom);
    return Step::kOn;
  };

  // One symbol, or up to three literals, with every check.
  const auto careful = [&]() -> Step {
    if (out == outEnd || pendingLength_ != 0) return Step::kStop;
    if (end - in >= 8) {
      refill();
    } else {
      bits_ = bits, left_ = left, in_ = in;
      Refill();
      bits = bits_, left = left_, in = in_, end = end_, overrun = overrun_;
      if (Overran()) return Step::kDamaged;
    }
    // Near the end, the bits just used may have been zeros past it.
    const auto overran = [&] { return overrun != 0 && left < 8 * overrun; };
    uint32_t entry = litLen[bits & kLitLenMask];
    if (Is(entry, kSubtable)) {
      consume(entry);
      entry = SubtableEntry(litLen, entry, bits);
    }
    uint64_t before = bits;
    consume(entry);
    if (overran()) return Step::kDamaged;
    if (Is(entry, kLiteral)) {
      *out++ = static_cast<uint8_t>(ValueOf(entry));
      // At least 41 bits are left: up to two more literals of primary codes without a
      // refill; anything else is decoded again after one.
      for (int more = 0; more < 2; ++more) {
        const uint32_t next = litLen[bits & kLitLenMask];
        if (!Is(next, kLiteral) || out == outEnd || overrun != 0) break;
        consume(next);
        *out++ = static_cast<uint8_t>(ValueOf(next));
      }
      return Step::kOn;
    }
    if (!Is(entry, kLength)) {
      if (!Is(entry, kEnd)) return Step::kDamaged;
      endBlock();
      return Step::kStop;
    }
    const uint32_t length = ValueWithExtra(entry, before);
    entry = distances[bits & kDistanceMask];
    if (Is(entry, kSubtable)) {
      consume(entry);
      entry = SubtableEntry(distances, entry, bits);
    }
    if (!Is(entry, kDistance)) return Step::kDamaged;
    before = bits;
    consume(entry);
    const size_t distance = ValueWithExtra(entry, before);
    if (overran()) return Step::kDamaged;
    if (distance > static_cast<size_t>(out - start) || static_cast<size_t>(outEnd - out) < length + 8) {
      return copyFar(length, distance) ? Step::kOn : Step::kDamaged;
    }
    out = CopyNear(out, distance, length);
    return Step::kOn;
  };

  Step result = Step::kOn;
  while (result == Step::kOn) {
    if (end - in >= kFastInput && outEnd - out >= kFastRoom) result = fast();
    if (result == Step::kOn) result = careful();
  }
  bits_ = bits;
  left_ = left;
  in_ = in;
  out_ = out;
  return result != Step::kDamaged;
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

// At least 56 bits in the buffer: the input's bytes, then zero bytes past its end, counted.
void Inflater::Refill() {
  if (end_ - in_ >= 8) {
    bits_ |= LoadLe64(in_) << left_;
    in_ += (63 - left_) >> 3;
    left_ |= 56;
    return;
  }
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
