// Loads an input as a MAG file through an in-memory file, as the MAG driver does with an open
// file. Pictures above a megapixel are refused by the header check below before decoding, so
// the fuzzer spends its time in the flag and copy stages.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/byte_order.h"
#include "base/slots.h"
#include "codecs/still/mag.h"
#include "platform/memory_file.h"
#include "support/request_cap.h"

namespace {

// Width times lines from the header the loader will find, or 0 when it finds none.
uint64_t PixelsNamed(const uint8_t* data, size_t size) {
  const size_t probe = std::min<size_t>(size, lumio::kMagProbeBytes);
  for (size_t i = 0; i < probe; ++i) {
    if (data[i] != 0 && data[i] != 0x1A) continue;
    const size_t start = data[i] == 0 ? i : i + 1;
    if (start + 12 > probe) return 0;
    const int width = lumio::LoadLe16(data + start + 8) - lumio::LoadLe16(data + start + 4) + 8;
    const int lines = lumio::LoadLe16(data + start + 10) - lumio::LoadLe16(data + start + 6) + 1;
    return width > 0 && lines > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(lines) : 0;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PixelsNamed(data, size) > lumio::fuzz::kFuzzLargestPixels) return 0;
  lumio::BufferSlots slots;
  lumio::MemoryFile file(data, size);
  lumio::LoadMag(slots, file);
  return 0;
}
