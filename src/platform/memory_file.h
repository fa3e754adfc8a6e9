// An open file over bytes in memory, for readers that take a ReadableFile: the fuzz targets and
// tests feed them inputs this way. The bytes must outlive the file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace lumio {

class MemoryFile : public ReadableFile {
 public:
  MemoryFile(const uint8_t* data, size_t size)
      : data_(data), size_(std::min<size_t>(size, UINT32_MAX)) {}
  uint32_t Size() override { return static_cast<uint32_t>(size_); }
  bool Seek(uint32_t offset) override {
    if (offset > size_) return false;
    pos_ = offset;
    return true;
  }
  uint32_t Read(void* buffer, uint32_t count) override {
    const size_t n = std::min<size_t>(count, size_ - pos_);
    if (n > 0) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return static_cast<uint32_t>(n);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace lumio
