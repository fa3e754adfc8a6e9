// LZW written the plain way, as a reference for the decoders: a table of whole strings, one
// code at a time. It also writes random code streams that are valid for the table as it grows,
// so each stream comes with the bytes it must decode to.
//
// The two formats differ only in their numbers: TIFF has Clear 256, end 257 and widens codes
// one entry early (at 511, 1023 and 2047 entries); GIF has Clear 2^m, end 2^m + 1 and widens
// when the next free code reaches 2^width. Both keep 12-bit codes once the table's 4096 entries
// are used, adding no more entries.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace lumio::test {

struct LzwRules {
  uint32_t clear;
  int firstWidth;
  bool earlyChange;  // TIFF's widening one entry early

  uint32_t End() const { return clear + 1; }
  uint32_t FirstFree() const { return clear + 2; }
};

inline LzwRules TiffLzwRules() { return {256, 9, true}; }
inline LzwRules GifLzwRules(int minCodeSize) { return {1u << minCodeSize, minCodeSize + 1, false}; }

struct LzwCode {
  uint32_t value;
  int width;  // bits it is written with
};

class LiteralLzw {
 public:
  explicit LiteralLzw(LzwRules rules) : rules_(rules) { Reset(); }

  uint32_t NextFree() const { return static_cast<uint32_t>(table_.size()); }
  bool HasPrevious() const { return hasPrevious_; }
  int Width() const { return width_; }
  const std::vector<uint8_t>& Output() const { return output_; }

  // Takes one code (which the table must define, or be the next free code after a first
  // one), as a decoder reads it.
  void Take(uint32_t code) {
    if (code == rules_.clear) {
      Reset();
      return;
    }
    std::vector<uint8_t> string;
    if (code < NextFree()) {
      string = table_[code];
    } else {  // the string being defined: the previous one plus its own first byte
      string = previous_;
      string.push_back(previous_[0]);
    }
    if (hasPrevious_ && NextFree() < 4096) {
      std::vector<uint8_t> entry = previous_;
      entry.push_back(string[0]);
      table_.push_back(entry);
      if (rules_.earlyChange && NextFree() == (1u << width_) - 1 && width_ < 12) ++width_;
    }
    if (!rules_.earlyChange && NextFree() >= (1u << width_) && width_ < 12) ++width_;
    output_.insert(output_.end(), string.begin(), string.end());
    previous_ = string;
    hasPrevious_ = true;
  }

 private:
  void Reset() {
    table_.clear();
    for (uint32_t i = 0; i < rules_.FirstFree(); ++i) table_.push_back({static_cast<uint8_t>(i)});
    width_ = rules_.firstWidth;
    hasPrevious_ = false;
    previous_.clear();
  }

  LzwRules rules_;
  std::vector<std::vector<uint8_t>> table_;  // entries clear and end are never used
  int width_ = 0;
  bool hasPrevious_ = false;
  std::vector<uint8_t> previous_;
  std::vector<uint8_t> output_;
};

struct LzwStreamShape {
  size_t codes;        // data codes before the end code
  uint32_t alphabet;   // single values used, at most the clear code
  double clearChance;  // a Clear code in place of a data code
  double longChance;   // a recent (long) entry or the next free code in place of any code
  bool endCode;        // the stream ends with the end code (else it just stops)
};

// A random stream of the given shape and the bytes a literal decoder makes of it.
struct LzwStream {
  std::vector<LzwCode> codes;
  std::vector<uint8_t> bytes;
};

inline LzwStream RandomLzwStream(LzwRules rules, const LzwStreamShape& shape, std::mt19937& rng) {
  LiteralLzw lzw(rules);
  LzwStream stream;
  std::uniform_real_distribution<double> chance(0, 1);
  auto put = [&](uint32_t code) {
    stream.codes.push_back({code, lzw.Width()});
    lzw.Take(code);
  };
  put(rules.clear);
  for (size_t i = 0; i < shape.codes; ++i) {
    if (chance(rng) < shape.clearChance) {
      put(rules.clear);
      continue;
    }
    if (!lzw.HasPrevious()) {
      put(static_cast<uint32_t>(rng() % shape.alphabet));
      continue;
    }
    const uint32_t next = lzw.NextFree();
    uint32_t code;
    if (chance(rng) < shape.longChance) {
      // The next free code (when the table has room for it) or one of the newest entries.
      const uint32_t newest = next < 4096 ? next : 4095;
      const uint32_t back = static_cast<uint32_t>(rng() % 8);
      code = newest - (back < newest - rules.FirstFree() ? back : 0);
    } else {
      const uint32_t pick =
          static_cast<uint32_t>(rng() % (shape.alphabet + next - rules.FirstFree()));
      code = pick < shape.alphabet ? pick : rules.FirstFree() + (pick - shape.alphabet);
    }
    put(code);
  }
  // At minimum code size 0 the end code (2) needs two bits, which it has only after a first
  // code.
  if (shape.endCode && rules.End() >= (1u << lzw.Width())) put(0);
  if (shape.endCode) stream.codes.push_back({rules.End(), lzw.Width()});
  stream.bytes = lzw.Output();
  return stream;
}

}  // namespace lumio::test
