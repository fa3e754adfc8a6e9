// Reads arbitrary bytes as a JPEG file's Exif facts, as an APP1 payload and as TIFF-structured
// data, and stops when an answer is outside what the reader promises.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/exif.h"
#include "codecs/jpeg/jpeg_exif.h"

namespace {

void Check(const lumio::ExifFacts& facts) {
  if (facts.orientation < 1 || facts.orientation > lumio::kOrientationLast) std::abort();
  for (char c : facts.DateTimeOriginal()) {
    if (c < 0x20 || c > 0x7E) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Check(lumio::ReadJpegExif(bytes));
  Check(lumio::ReadExifPayload(bytes));
  Check(lumio::ReadExifTiff(bytes));
  return 0;
}
