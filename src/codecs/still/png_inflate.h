// The PNG image data as one byte stream: zlib's inflate over the payloads of the IDAT run. zlib
// keeps its state and window in an arena the caller hands over (from a slot), so the decoder
// allocates nothing of its own.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "codecs/still/png_chunks.h"

namespace lumio {

// Room for inflate's state (about 7 KiB) and its 32 KiB window, with room to spare.
inline constexpr size_t kPngInflateArenaBytes = 64 << 10;

class PngInflater {
 public:
  // arena holds kPngInflateArenaBytes and outlives the inflater.
  PngInflater(PngImageData& data, uint8_t* arena);
  ~PngInflater();
  PngInflater(const PngInflater&) = delete;
  PngInflater& operator=(const PngInflater&) = delete;

  // Inflates up to n bytes to out and answers how many it wrote: n unless the data ends, is
  // damaged or was not had; after a short answer every further one is 0.
  size_t Fill(uint8_t* out, size_t n);

 private:
  struct Arena {
    uint8_t* base;
    size_t used;
  };
  static voidpf Allocate(voidpf opaque, uInt items, uInt size);
  static void Release(voidpf, voidpf) {}

  PngImageData& data_;
  Arena arena_;
  z_stream stream_{};
  bool open_ = false;
};

}  // namespace lumio
