// Probes arbitrary bytes as a Photo CD image pack and decodes its Base image when recognised.
// Inputs shorter than an image pack are padded with zeros to its size, as if the rest of the
// file held zeros, so short inputs reach the decoder too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/slots.h"
#include "codecs/still/photo_cd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(std::max<size_t>(size, lumio::kPhotoCdMinFileSize), 0);
  std::copy(data, data + size, file.begin());
  lumio::PhotoCdProbe probe{};
  if (lumio::ProbePhotoCd(file.data(), lumio::kPhotoCdProbeSize, probe) !=
      lumio::kPhotoCdRecognised) {
    return 0;
  }
  lumio::BufferSlots slots;
  lumio::DecodePhotoCdBase(slots, file.data() + lumio::kPhotoCdBaseOffset,
                           lumio::kPhotoCdBaseSize, probe.rotation, probe.width, probe.height);
  return 0;
}
