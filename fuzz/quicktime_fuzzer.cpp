// Opens an input as a QuickTime movie through an in-memory file, as the walk's probe does, then
// decodes its first frames in order as the movie driver does. Frames above one megapixel are
// passed over, so the fuzzer spends its time in the atom walks and the frame decoders rather
// than in clearing huge pictures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/slots.h"
#include "codecs/containers/quicktime.h"
#include "platform/memory_file.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  lumio::MemoryFile file(data, size);
  int frameCount = 0;
  if (lumio::OpenQuickTimeMovie(slots, file, frameCount) != lumio::kQuickTimeOk) return 0;
  auto decoder = std::make_unique<lumio::JpegDecoder>();
  const lumio::QuickTimeFrame* frames = lumio::QuickTimeFrames(slots);
  const int count = std::min(frameCount, lumio::fuzz::kFuzzLargestSequence);
  for (int n = 1; n <= count; ++n) {
    const lumio::QuickTimeFrame& f = frames[n - 1];
    if (static_cast<int64_t>(f.width) * f.height > lumio::fuzz::kFuzzLargestPixels) continue;
    *decoder = lumio::JpegDecoder{};
    lumio::ReadQuickTimeFrame(slots, file, frames, n, *decoder, n > 1);
  }
  return 0;
}
