// Small headers read one after another from an open file (the top-level atoms of a movie, the
// chunks of a RIFF file) through one buffered window: a walk over many small atoms costs one
// file read per window, not a seek and a read per header.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/whole_file.h"
#include "platform/platform.h"

namespace lumio {

class HeaderWindow {
 public:
  explicit HeaderWindow(ReadableFile& file) : file_(file), fileSize_(file.Size()) {}

  // Reads exactly count bytes (at most kBytes) at offset into out; false when the file ends
  // first or a read comes back short.
  bool ReadAt(uint64_t offset, uint8_t* out, uint32_t count) {
    if (count > kBytes || offset > fileSize_ || count > fileSize_ - offset) return false;
    if (offset < start_ || offset + count > start_ + held_) {
      start_ = offset;
      const uint64_t wanted = std::min<uint64_t>(kBytes, fileSize_ - offset);
      held_ = ReadFileAt(file_, offset, buffer_.data(), static_cast<uint32_t>(wanted));
      if (held_ < count) return false;
    }
    std::memcpy(out, buffer_.data() + (offset - start_), count);
    return true;
  }

  static constexpr uint32_t kBytes = 16384;

 private:
  ReadableFile& file_;
  uint64_t fileSize_;
  uint64_t start_ = 0;
  uint32_t held_ = 0;
  std::array<uint8_t, kBytes> buffer_{};
};

}  // namespace lumio
