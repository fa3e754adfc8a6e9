// Runs a file through the BMP driver's path: header search, decoder, trim, working image and
// zoom selection for a small screen.
//
// Pictures declared larger than a megapixel are skipped: filling them costs most of a run's
// time and adds no paths (the size cap itself is covered by the decoder tests).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/slots.h"
#include "codecs/still/bmp.h"
#include "pipeline/trim.h"
#include "pipeline/working_image.h"
#include "pipeline/zoom.h"
#include "support/request_cap.h"

namespace {

bool DeclaresAHugePicture(const uint8_t* header, size_t available) {
  if (available < 26) return false;
  const bool core = lumio::LoadLe32(header + 14) == 12;
  if (core)
    return int64_t{lumio::LoadLe16(header + 18)} * lumio::LoadLe16(header + 20) > lumio::fuzz::kFuzzLargestPixels;
  const int64_t width = static_cast<int32_t>(lumio::LoadLe32(header + 18));
  const int64_t height = static_cast<int32_t>(lumio::LoadLe32(header + 22));
  return std::llabs(width) * std::llabs(height) > lumio::fuzz::kFuzzLargestPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);  // the decoder may hand back the file itself
  const auto offset = lumio::FindBmpFileHeader(file.data(), file.size());
  if (!offset || DeclaresAHugePicture(file.data() + *offset, file.size() - *offset)) return 0;
  lumio::BufferSlots slots;
  uint8_t* decoded = lumio::DecodeBmp(slots, file.data() + *offset, file.size() - *offset);
  if (!decoded) return 0;
  lumio::TrimBorders(decoded, 8);
  uint8_t* working = lumio::MakeWorkingImage(slots, decoded);
  if (!working) return 0;
  std::string caption;
  (void)lumio::SelectZoom(slots, working, 96, 64, 5, 1, 1, caption);
  return 0;
}
