// Takes values off the front of a fuzzer's input: bytes, small numbers and byte runs. Past the
// end every read answers 0 or an empty run, so a target can take what it needs without checks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumio::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ >= size_; }
  size_t Remaining() const { return size_ - pos_; }

  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t U16() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  // A value in 0 .. limit - 1 (limit at most 65536).
  uint32_t Below(uint32_t limit) { return limit <= 256 ? Byte() % limit : U16() % limit; }
  // Up to n of the next bytes, as text.
  std::string Text(size_t n) {
    n = std::min(n, Remaining());
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  // Everything left.
  std::string_view Rest() {
    const std::string_view s(reinterpret_cast<const char*>(data_ + pos_), Remaining());
    pos_ = size_;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace lumio::fuzz
