// Counts the images of an input, then decodes each of the first few, as the folder walk and
// the GIF driver do. Screens above four megapixels are only counted, so the fuzzer spends its
// time in the parser and the LZW stage rather than in clearing huge pictures.
#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/still/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  int count = 0, width = 0, height = 0;
  if (lumio::ReadGif(slots, data, size, 0, count, width, height) != lumio::kGifOk) return 0;
  if (static_cast<int64_t>(width) * height > (4 << 20)) return 0;
  const int images = count < 8 ? count : 8;
  for (int n = 1; n <= images; ++n) {
    int unused = 0;
    lumio::ReadGif(slots, data, size, n, unused, width, height);
  }
  // One image past the last: nothing is built.
  int unused = 0;
  lumio::ReadGif(slots, data, size, count + 1, unused, width, height);
  return 0;
}
