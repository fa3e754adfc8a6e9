// A ReadableFile over bytes in memory: how fuzz targets and tests hand a decoder that reads from
// an open file the bytes of a file that never was on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace lumio {

class MemoryFile : public ReadableFile {
 public:
  MemoryFile(const uint8_t* data, size_t size)
      : data_(data), size_(size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size)) {}

  uint32_t Size() override { return size_; }
  bool Seek(uint32_t offset) override {
    if (offset > size_) return false;
    pos_ = offset;
    return true;
  }
  uint32_t Read(void* buffer, uint32_t count) override {
    const uint32_t n = count < size_ - pos_ ? count : size_ - pos_;
    if (n > 0) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t pos_ = 0;
};

}  // namespace lumio
