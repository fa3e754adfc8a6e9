// Decodes arbitrary bytes as a TIFF file into the picture slot, within the fuzzing request cap.
#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/still/tiff.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  slots.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  lumio::LoadTiff(slots, data, size);
  return 0;
}
