// CCITT modified Huffman run lengths (TIFF compression 2): one-dimensional rows without
// end-of-line codes, each row starting with a white run and on a fresh byte.
#include <array>
#include <cstdint>

#include "codecs/still/tiff_ccitt_codes.h"
#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

// The longest code of either colour. The codes are prefix-free, so looking up the next 13 bits
// finds the same code as reading bit by bit and comparing after each code length.
constexpr uint32_t kPeekBits = 13;

// One entry per 13-bit pattern: (code length << 12) | run, or 0 where no code matches.
using RunTable = std::array<uint16_t, 1u << kPeekBits>;

constexpr void AddCodes(RunTable& table, const CcittCode* codes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t pattern = 0, length = 0;
    for (const char* bit = codes[i].bits; *bit != 0; ++bit, ++length) {
      pattern = (pattern << 1) | static_cast<uint32_t>(*bit == '1');
    }
    const uint32_t spare = kPeekBits - length;
    for (uint32_t low = 0; low < (1u << spare); ++low) {
      table[(pattern << spare) | low] = static_cast<uint16_t>((length << 12) | codes[i].run);
    }
  }
}

template <size_t N>
constexpr RunTable MakeRunTable(const CcittCode (&codes)[N]) {
  RunTable table{};
  AddCodes(table, codes, N);
  AddCodes(table, kCcittExtendedMakeUpCodes, std::size(kCcittExtendedMakeUpCodes));
  return table;
}

constexpr RunTable kWhiteRuns = MakeRunTable(kCcittWhiteCodes);
constexpr RunTable kBlackRuns = MakeRunTable(kCcittBlackCodes);

class StripBits {
 public:
  StripBits(const uint8_t* data, size_t size) : data_(data), end_(uint64_t{size} * 8) {}

  bool UsedUp() const { return pos_ >= end_; }
  void AlignToByte() { pos_ = (pos_ + 7) & ~uint64_t{7}; }

  // One complete run of a colour (make-up codes and their terminating code added up), or
  // false when the bits match no code or the code is cut off by the end of the strip.
  bool ReadRun(const RunTable& table, uint64_t& run) {
    run = 0;
    for (;;) {
      const uint16_t entry = table[Peek()];
      const uint32_t length = entry >> 12;
      if (length == 0 || pos_ + length > end_) return false;
      pos_ += length;
      const uint32_t part = entry & 0xFFF;
      run += part;
      if (part < 64) return true;
    }
  }

 private:
  // The next 13 bits, with zeros past the end of the strip.
  uint32_t Peek() const {
    uint32_t window = 0;
    const uint64_t byte = pos_ >> 3;
    for (uint64_t i = 0; i < 3; ++i) {
      window <<= 8;
      if ((byte + i) * 8 < end_) window |= data_[byte + i];
    }
    return (window >> (11 - (pos_ & 7))) & ((1u << kPeekBits) - 1);
  }

  const uint8_t* data_;
  uint64_t end_;
  uint64_t pos_ = 0;
};

// Sets the bits of pixels [from, to) of a row, most significant bit first.
void SetBlack(uint8_t* row, uint64_t from, uint64_t to) {
  for (; from < to && (from & 7) != 0; ++from) row[from >> 3] |= static_cast<uint8_t>(0x80 >> (from & 7));
  for (; from + 8 <= to; from += 8) row[from >> 3] = 0xFF;
  for (; from < to; ++from) row[from >> 3] |= static_cast<uint8_t>(0x80 >> (from & 7));
}

}  // namespace

bool DecodeCcittRleStrip(const uint8_t* strip, size_t size, uint32_t width, TiffRowWriter& rows) {
  StripBits bits(strip, size);
  uint64_t position = 0;
  while (!rows.Full()) {
    if (bits.UsedUp()) {
      if (position > 0) rows.NextRow();
      return true;
    }
    uint64_t run = 0;
    if (!bits.ReadRun(kWhiteRuns, run)) return false;
    position += run;
    if (position < width) {
      if (!bits.ReadRun(kBlackRuns, run)) return false;
      const uint64_t end = position + run;
      SetBlack(rows.Row(), position, end < width ? end : width);
      position = end;
    }
    if (position >= width) {
      rows.NextRow();
      position = 0;
      bits.AlignToByte();
    }
  }
  return true;
}

}  // namespace lumio
