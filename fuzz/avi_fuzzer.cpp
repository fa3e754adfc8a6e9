// Opens an input as an AVI movie through an in-memory file, as the walk's probe does, then
// decodes its first frames as the movie driver does. Movies above one megapixel are only
// opened, so the fuzzer spends its time in the RIFF walk and the frame reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/slots.h"
#include "codecs/containers/avi.h"
#include "platform/memory_file.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  lumio::MemoryFile file(data, size);
  int frameCount = 0, width = 0, height = 0;
  if (lumio::OpenAviMovie(slots, file, frameCount, width, height) != lumio::kAviOk) return 0;
  if (static_cast<int64_t>(width) * height > lumio::fuzz::kFuzzLargestPixels) return 0;
  auto decoder = std::make_unique<lumio::JpegDecoder>();
  const int count = std::min(frameCount, lumio::fuzz::kFuzzLargestSequence);
  for (int n = 1; n <= count; ++n) {
    *decoder = lumio::JpegDecoder{};
    lumio::ReadAviFrame(slots, file, n, lumio::AviFrames(slots), width, height, *decoder);
  }
  return 0;
}
