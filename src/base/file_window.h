// Positioned reads from an open file that can never pass a limit: the end of a container read
// from the file, or the file's own end. Readers of formats that stay on disk (the Director
// container, its members' bitmap data) fetch every structure through one window, so an offset
// or length taken from the file cannot reach bytes outside it. Offsets are 64-bit so that sums
// of file fields are checked before they could wrap.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace lumio {

enum class WindowRead {
  Ok,
  SeekFailed,  // the offset lies past the limit
  Short,       // fewer bytes than asked lie before the limit or arrived
};

class FileWindow {
 public:
  // A window over the whole file.
  explicit FileWindow(ReadableFile& file) : file_(&file), end_(file.Size()) {}

  uint32_t End() const { return end_; }
  // Narrows the window to end at limit (never widens it).
  void Limit(uint64_t limit) {
    if (limit < end_) end_ = static_cast<uint32_t>(limit);
  }
  // Whether length bytes at offset lie inside the window.
  bool Holds(uint64_t offset, uint64_t length) const {
    return offset <= end_ && length <= end_ - offset;
  }

  // Reads exactly count bytes at offset into out. On Short, the bytes before the limit that
  // arrived are in out; the rest of out is untouched.
  WindowRead ReadAt(uint64_t offset, uint8_t* out, uint32_t count);

  ReadableFile& File() const { return *file_; }

 private:
  ReadableFile* file_;
  uint32_t end_;
};

}  // namespace lumio
