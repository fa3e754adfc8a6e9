#include "codecs/still/png_inflate.h"

#include <new>

namespace lumio {

// The rows end before the stream's Adler-32 check value is reached, so it is not computed.
PngInflater::PngInflater(PngImageData& data, uint8_t* arena)
    : inflater_(InflateFormat::kZlib, &NextPayload, &data, new (arena) InflateWindow) {}

bool PngInflater::NextPayload(void* data, const uint8_t** bytes, size_t* size) {
  const std::optional<ByteReader> payload = static_cast<PngImageData*>(data)->Next();
  if (!payload) return false;
  *bytes = payload->Data();
  *size = payload->Size();
  return true;
}

}  // namespace lumio
