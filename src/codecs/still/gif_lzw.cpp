#include "codecs/still/gif_lzw.h"

#include <cstring>

#include "base/byte_order.h"

namespace lumio {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kTableEntries = 1u << kMaxCodeBits;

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
    if (held_ < bits && !Refill(bits)) return false;
    code = static_cast<uint32_t>(acc_ & ((1u << bits) - 1));
    acc_ >>= bits;
    held_ -= bits;
    return true;
  }

 private:
  // Fills the accumulator with as many whole bytes of the current sub-block as fit, up to
  // eight at once, until it holds at least `bits` bits.
  bool Refill(int bits) {
    while (held_ < bits) {
      if (blockLeft_ == 0) {
        if (pos_ >= size_) return false;
        blockLeft_ = data_[pos_++];
        if (blockLeft_ == 0) return false;
      }
      if (pos_ >= size_) return false;
      size_t take = static_cast<size_t>((64 - held_) / 8);
      if (take > blockLeft_) take = blockLeft_;
      if (take > size_ - pos_) take = size_ - pos_;
      uint64_t fresh = 0;
      if (size_ - pos_ >= 8) {
        fresh = LoadLe64(data_ + pos_);
        if (take < 8) fresh &= (uint64_t{1} << (8 * take)) - 1;
      } else {
        for (size_t i = take; i > 0; --i) fresh = (fresh << 8) | data_[pos_ + i - 1];
      }
      acc_ |= fresh << held_;
      held_ += static_cast<int>(8 * take);
      pos_ += take;
      blockLeft_ -= take;
    }
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_;
  size_t blockLeft_;
  uint64_t acc_ = 0;
  int held_ = 0;
};

// The string table. An entry is the string of the code before it followed by the first byte
// of the code after it, and those two strings lie next to each other in the output; so every
// entry is a run of bytes already written, named by its start and length, and a code is
// expanded by copying that run. Only a code just being defined (the previous string followed
// by its own first byte) overlaps itself, by exactly one byte, which the forward copy reads
// after writing it.
struct StringTable {
  uint32_t start[kTableEntries];
  uint16_t length[kTableEntries];
};

// Copies length bytes from out[from] to out[to] (from < to), front to back so that an
// overlapping copy repeats what it has just written. slack is how many bytes may be written
// past the end of the copy; with 8 of them and a distance of at least 8 the copy goes in
// 8-byte steps.
inline void CopyRun(uint8_t* out, size_t from, size_t to, size_t length, size_t slack) {
  uint8_t* d = out + to;
  const uint8_t* s = out + from;
  if (slack >= 8 && to - from >= 8) {
    for (size_t i = 0; i < length; i += 8) std::memcpy(d + i, s + i, 8);
    return;
  }
  for (size_t i = 0; i < length; ++i) d[i] = s[i];
}

}  // namespace

size_t DecodeGifLzw(const uint8_t* data, size_t size, size_t position, size_t firstBlockLength,
                    int minCodeSize, uint8_t* out, size_t capacity) {
  StringTable table;
  const uint32_t clearCode = 1u << minCodeSize;
  const uint32_t endCode = clearCode + 1;

  SubBlockBits bits(data, size, position, firstBlockLength);
  int codeSize = minCodeSize + 1;
  uint32_t nextFree = clearCode + 2;
  bool hasPrevious = false;
  size_t previousStart = 0;
  size_t previousLength = 0;
  size_t written = 0;
  uint32_t code = 0;
  while (written < capacity && bits.Next(codeSize, code)) {
    if (code == clearCode) {
      codeSize = minCodeSize + 1;
      nextFree = clearCode + 2;
      hasPrevious = false;
      continue;
    }
    if (code == endCode) break;
    if (code >= nextFree && !hasPrevious) break;  // names no string
    // Every code but the first after a reset defines the previous string plus one byte.
    if (hasPrevious && nextFree < kTableEntries) {
      table.start[nextFree] = static_cast<uint32_t>(previousStart);
      table.length[nextFree] = static_cast<uint16_t>(previousLength + 1);
      if (code >= nextFree) code = nextFree;
      ++nextFree;
    }
    const size_t room = capacity - written;
    size_t length = 1;
    if (code < clearCode) {
      out[written] = static_cast<uint8_t>(code);
    } else {
      length = table.length[code] < room ? table.length[code] : room;
      CopyRun(out, table.start[code], written, length, room - length);
    }
    previousStart = written;
    previousLength = length;
    hasPrevious = true;
    written += length;
    if (nextFree > (1u << codeSize) - 1 && codeSize < kMaxCodeBits) ++codeSize;
  }
  return written;
}

}  // namespace lumio
