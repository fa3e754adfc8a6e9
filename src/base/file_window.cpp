/*
 * Reads from a file at an offset, clipped to the window's end.
 */
#include "base/file_window.h"

#include "base/whole_file.h"

namespace lumio {

WindowRead FileWindow::ReadAt(uint64_t offset, uint8_t* out, uint32_t count) {
  if (offset > end_) return WindowRead::SeekFailed;
  const uint64_t available = end_ - offset;
  const uint32_t wanted = count < available ? count : static_cast<uint32_t>(available);
  // Compared with count, not wanted, so a clipped read is Short even when all its bytes arrived.
  return ReadFileAt(*file_, offset, out, wanted) == count ? WindowRead::Ok : WindowRead::Short;
}

}  // namespace lumio
