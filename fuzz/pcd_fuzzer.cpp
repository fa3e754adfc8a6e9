// A Photo CD image pack made of the input: byte 0 is the attribute byte (with the rotation),
// bytes 2 to 9 replace the two marks when byte 1 is odd, and the rest is the Base image data,
// repeated until the Base image is full so that every row pair, the conversion and each
// rotation see fuzzed samples; the decode at each narrower CPU level must give the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "base/slots.h"
#include "codecs/still/photo_cd.h"

namespace {

constexpr size_t kMarksAt = 2048;
constexpr size_t kAttributesAt = 4610;
constexpr uint8_t kMarks[8] = {'P', 'C', 'D', '_', 'I', 'P', 'I', 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 10;
  if (size <= kHeader) return 0;
  // Only the attribute byte, the marks and the Base image change between runs; the rest of the
  // image pack stays zero.
  static std::vector<uint8_t> file(lumio::kPhotoCdMinFileSize, 0);
  file[kAttributesAt] = data[0];
  std::memcpy(file.data() + kMarksAt, (data[1] & 1) ? data + 2 : kMarks, sizeof kMarks);
  const uint8_t* base = data + kHeader;
  const size_t baseBytes = size - kHeader;
  uint8_t* out = file.data() + lumio::kPhotoCdBaseOffset;
  // The repetitions by doubling what is already there: the filled part is always whole copies.
  size_t filled = std::min(baseBytes, lumio::kPhotoCdBaseSize);
  std::memcpy(out, base, filled);
  for (; filled < lumio::kPhotoCdBaseSize; filled *= 2)
    std::memcpy(out + filled, out, std::min(filled, lumio::kPhotoCdBaseSize - filled));

  lumio::PhotoCdProbe probe{};
  if (lumio::ProbePhotoCd(file.data(), lumio::kPhotoCdProbeSize, probe) !=
      lumio::kPhotoCdRecognised) {
    return 0;
  }
  // Every decode asks for the same picture size, so the slots are kept between runs as the show
  // keeps them between pictures: a run then costs the decodes, not fresh pages.
  static lumio::BufferSlots slots, narrowerSlots;
  const uint8_t* picture = lumio::DecodePhotoCdBase(slots, out, lumio::kPhotoCdBaseSize,
                                                    probe.rotation, probe.width, probe.height);
  if (!picture) return 0;
  // Each narrower CPU level's route makes the same bytes.
  const uint32_t pictureBytes = lumio::PictureView(picture).TotalSize();
  for (int level = static_cast<int>(lumio::DetectedCpuFeatures().level) - 1; level >= 0; --level) {
    const lumio::ScopedCpuLevel cap(static_cast<lumio::CpuLevel>(level));
    const uint8_t* narrower = lumio::DecodePhotoCdBase(
        narrowerSlots, out, lumio::kPhotoCdBaseSize, probe.rotation, probe.width, probe.height);
    if (!narrower || std::memcmp(narrower, picture, pictureBytes) != 0) std::abort();
  }
  return 0;
}
