// A cursor over bytes in memory that cannot pass their end. A read past the end answers 0,
// leaves the cursor at the end and marks the reader as overrun, so a parser can read a whole
// structure and check Overrun() once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"

namespace lumio {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Overrun() const { return overrun_; }
  bool Has(size_t n) const { return n <= size_ - pos_; }
  // The bytes at the cursor; valid for Remaining() bytes.
  const uint8_t* Current() const { return data_ + pos_; }

  // Moves to an absolute offset; an offset past the end moves to the end and marks an overrun.
  void Seek(size_t offset) {
    if (offset > size_) {
      pos_ = size_;
      overrun_ = true;
    } else {
      pos_ = offset;
    }
  }
  void Skip(size_t n) {
    if (!Has(n)) {
      pos_ = size_;
      overrun_ = true;
    } else {
      pos_ += n;
    }
  }

  uint8_t U8() { return Take(1) ? data_[pos_ - 1] : 0; }
  uint16_t U16Le() { return Take(2) ? LoadLe16(data_ + pos_ - 2) : 0; }
  uint16_t U16Be() { return Take(2) ? LoadBe16(data_ + pos_ - 2) : 0; }
  uint32_t U32Le() { return Take(4) ? LoadLe32(data_ + pos_ - 4) : 0; }
  uint32_t U32Be() { return Take(4) ? LoadBe32(data_ + pos_ - 4) : 0; }
  // Copies n bytes to out; on overrun copies nothing and answers false.
  bool Bytes(uint8_t* out, size_t n) {
    if (!Take(n)) return false;
    for (size_t i = 0; i < n; ++i) out[i] = data_[pos_ - n + i];
    return true;
  }

 private:
  bool Take(size_t n) {
    if (!Has(n)) {
      pos_ = size_;
      overrun_ = true;
      return false;
    }
    pos_ += n;
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool overrun_ = false;
};

}  // namespace lumio
