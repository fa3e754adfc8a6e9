// Decodes arbitrary bytes as a TIFF file into the picture slot.
#include <cstddef>
#include <cstdint>

#include "base/slots.h"
#include "codecs/still/tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumio::BufferSlots slots;
  lumio::LoadTiff(slots, data, size);
  return 0;
}
