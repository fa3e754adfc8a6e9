// Parses an input as a PICT picture and decodes it, as the PICT driver does with a whole file.
// Pictures above a megapixel are only parsed, so the fuzzer spends its time in the opcode
// walk, the PackBits rows and the JPEG bands.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/slots.h"
#include "codecs/containers/pict.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::PictInfo info;
  if (lumio::ParsePict(data, size, info) != lumio::kPictOk) return 0;
  if (static_cast<int64_t>(info.width) * info.height > lumio::fuzz::kFuzzLargestPixels) return 0;
  lumio::BufferSlots slots;
  auto decoder = std::make_unique<lumio::JpegDecoder>();
  lumio::DecodePict(slots, *decoder, data, info);
  return 0;
}
