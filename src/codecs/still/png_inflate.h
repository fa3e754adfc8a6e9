// The PNG image data as one byte stream: the shared inflater over the payloads of the IDAT run,
// its window in the scratch the caller hands over (from a slot).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/inflate.h"
#include "codecs/still/png_chunks.h"

namespace lumio {

// Scratch the inflater keeps its window in.
inline constexpr size_t kPngInflateArenaBytes = sizeof(InflateWindow);

class PngInflater {
 public:
  // arena holds kPngInflateArenaBytes and outlives the inflater.
  PngInflater(PngImageData& data, uint8_t* arena);

  // Inflates up to n bytes to out and answers how many it wrote: n unless the data ends, is
  // damaged or was not had; after a short answer every further one is 0.
  size_t Fill(uint8_t* out, size_t n) { return inflater_.Fill(out, n); }

 private:
  static bool NextPayload(void* data, const uint8_t** bytes, size_t* size);

  Inflater inflater_;
};

}  // namespace lumio
