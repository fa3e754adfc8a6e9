// Decodes arbitrary bytes as a PNG file into the picture slot, within the fuzzing request cap.
#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/still/png.h"
#include "support/request_cap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  slots.LimitRequests(lumio::fuzz::kFuzzRequestCap);
  lumio::LoadPng(slots, data, size);
  return 0;
}
