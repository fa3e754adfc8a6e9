#include "codecs/still/gif_lzw.h"

namespace lumio {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kTableEntries = 1u << kMaxCodeBits;
constexpr uint32_t kNoCode = kTableEntries;

// Codes taken least-significant bit first from the data sub-blocks: each new byte enters the
// accumulator above the bits still held, and a sub-block's length byte is taken out of the
// byte stream when the block before it is used up.
class SubBlockBits {
 public:
  SubBlockBits(const uint8_t* data, size_t size, size_t position, size_t blockLeft)
      : data_(data), size_(size), pos_(position), blockLeft_(blockLeft) {}

  // The next code of `bits` bits; false once an empty sub-block or the end of the data has
  // been met (the bits of a code cut off there are dropped).
  bool Next(int bits, uint32_t& code) {
    while (held_ < bits) {
      if (blockLeft_ == 0) {
        if (pos_ >= size_) return false;
        blockLeft_ = data_[pos_++];
        if (blockLeft_ == 0) return false;
      }
      if (pos_ >= size_) return false;
      // Whole bytes of the current block at once while the accumulator has room for them.
      size_t take = static_cast<size_t>((32 - held_) / 8);
      if (take > blockLeft_) take = blockLeft_;
      if (take > size_ - pos_) take = size_ - pos_;
      for (size_t i = 0; i < take; ++i) {
        acc_ |= static_cast<uint32_t>(data_[pos_++]) << held_;
        held_ += 8;
      }
      blockLeft_ -= take;
    }
    code = acc_ & ((1u << bits) - 1);
    acc_ >>= bits;
    held_ -= bits;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
  size_t blockLeft_;
  uint32_t acc_ = 0;
  int held_ = 0;
};

// The string table. Every entry's prefix is an older entry, so following prefixes always ends
// at a root code within 4096 steps; each entry also knows its length and first byte, so a
// string is written straight into the output from its last byte back to its first.
struct StringTable {
  uint16_t prefix[kTableEntries];
  uint16_t length[kTableEntries];
  uint8_t suffix[kTableEntries];
  uint8_t first[kTableEntries];

  void Add(uint32_t code, uint32_t prefixCode, uint8_t lastByte) {
    prefix[code] = static_cast<uint16_t>(prefixCode);
    suffix[code] = lastByte;
    first[code] = first[prefixCode];
    length[code] = static_cast<uint16_t>(length[prefixCode] + 1);
  }

  // Writes the string of code at out, cut to room bytes (its first bytes are kept); answers
  // the number of bytes written.
  size_t Write(uint32_t code, uint8_t* out, size_t room) const {
    size_t len = length[code];
    for (; len > room; --len) code = prefix[code];
    for (size_t i = len; i > 1; --i) {
      out[i - 1] = suffix[code];
      code = prefix[code];
    }
    out[0] = suffix[code];
    return len;
  }
};

}  // namespace

size_t DecodeGifLzw(const uint8_t* data, size_t size, size_t position, size_t firstBlockLength,
                    int minCodeSize, uint8_t* out, size_t capacity) {
  StringTable table;
  const uint32_t clearCode = 1u << minCodeSize;
  const uint32_t endCode = clearCode + 1;
  for (uint32_t c = 0; c < clearCode; ++c) {
    table.prefix[c] = 0;
    table.suffix[c] = static_cast<uint8_t>(c);
    table.first[c] = static_cast<uint8_t>(c);
    table.length[c] = 1;
  }

  SubBlockBits bits(data, size, position, firstBlockLength);
  int codeSize = minCodeSize + 1;
  uint32_t nextFree = clearCode + 2;
  uint32_t previous = kNoCode;
  size_t written = 0;
  uint32_t code = 0;
  while (written < capacity && bits.Next(codeSize, code)) {
    if (code == clearCode) {
      codeSize = minCodeSize + 1;
      nextFree = clearCode + 2;
      previous = kNoCode;
      continue;
    }
    if (code == endCode) break;
    if (code >= nextFree) {
      // Not yet in the table: the previous string followed by its own first byte, which is
      // also the entry this code adds. Right after a reset there is no previous string.
      if (previous == kNoCode) break;
      table.Add(nextFree, previous, table.first[previous]);
      code = nextFree++;
    } else if (previous != kNoCode && nextFree < kTableEntries) {
      table.Add(nextFree++, previous, table.first[code]);
    }
    written += table.Write(code, out + written, capacity - written);
    previous = code;
    if (nextFree > (1u << codeSize) - 1 && codeSize < kMaxCodeBits) ++codeSize;
  }
  return written;
}

}  // namespace lumio
