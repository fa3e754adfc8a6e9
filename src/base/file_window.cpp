#include "base/file_window.h"

namespace lumio {

WindowRead FileWindow::ReadAt(uint64_t offset, uint8_t* out, uint32_t count) {
  if (offset > end_ || !file_->Seek(static_cast<uint32_t>(offset))) return WindowRead::SeekFailed;
  const uint32_t available = end_ - static_cast<uint32_t>(offset);
  const uint32_t wanted = count < available ? count : available;
  uint32_t got = 0;
  while (got < wanted) {
    const uint32_t n = file_->Read(out + got, wanted - got);
    if (n == 0) break;
    got += n;
  }
  return got == count ? WindowRead::Ok : WindowRead::Short;
}

}  // namespace lumio
