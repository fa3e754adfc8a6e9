// Decodes arbitrary bytes as a JPEG file in own-picture mode, once by the fast routes and once
// by the reference routes, and stops on any difference between the two pictures.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/picture.h"
#include "base/slots.h"
#include "codecs/jpeg/jpeg_decoder.h"

namespace {

struct Outcome {
  int result;
  int pieces;
  lumio::BufferSlots slots;
  uint8_t* picture;
};

void Run(const uint8_t* data, size_t size, bool reference, Outcome& out) {
  auto decoder = std::make_unique<lumio::JpegDecoder>();
  decoder->useReferencePath = reference;
  out.result = lumio::DecodeJpeg(*decoder, out.slots, data, size, nullptr, 54);
  out.pieces = decoder->pieceCount;
  out.picture = decoder->picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Outcome fast;
  Run(data, size, false, fast);
  if (fast.result != lumio::kJpegDecoded) return 0;
  const lumio::PictureHeader header(fast.picture);
  const uint32_t bytes = header.TotalSize();
  // The reference routes are slow; compare them on pictures of moderate size only.
  if (bytes > (4u << 20)) return 0;
  Outcome reference;
  Run(data, size, true, reference);
  if (reference.result != fast.result || reference.pieces != fast.pieces ||
      std::memcmp(reference.picture, fast.picture, bytes) != 0) {
    std::abort();
  }
  return 0;
}
