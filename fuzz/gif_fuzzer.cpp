// Counts the images of an input, then decodes each of the first few, as the folder walk and
// the GIF driver do. Screens above a megapixel are only counted, so the fuzzer spends its time
// in the parser and the LZW stage rather than in clearing huge pictures.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/still/gif.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  int count = 0, width = 0, height = 0;
  if (lumio::ReadGif(slots, data, size, 0, count, width, height) != lumio::kGifOk) return 0;
  if (static_cast<int64_t>(width) * height > lumio::fuzz::kFuzzLargestPixels) return 0;
  const int images = std::min(count, lumio::fuzz::kFuzzLargestSequence);
  for (int n = 1; n <= images; ++n) {
    int unused = 0;
    lumio::ReadGif(slots, data, size, n, unused, width, height);
  }
  // One image past the last: nothing is built.
  int unused = 0;
  lumio::ReadGif(slots, data, size, count + 1, unused, width, height);
  return 0;
}
