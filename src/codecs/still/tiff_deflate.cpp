// Deflate strips (zlib streams), inflated straight into the picture rows, row by row.
#include <zlib.h>

#include <climits>
#include <cstddef>
#include <cstdint>

#include "codecs/still/tiff_rows.h"

namespace lumio {
namespace {

// zlib's memory for one stream: its state and the 32 KiB window, from a fixed block, so
// inflating takes no memory beyond it. A request that does not fit fails, and inflating ends.
class InflateArena {
 public:
  static void* Allocate(void* opaque, uInt items, uInt size) {
    auto* arena = static_cast<InflateArena*>(opaque);
    const uint64_t bytes = (uint64_t{items} * size + 15) / 16 * 16;
    if (bytes > sizeof arena->bytes_ - arena->used_) return Z_NULL;
    void* block = arena->bytes_ + arena->used_;
    arena->used_ += static_cast<size_t>(bytes);
    return block;
  }
  static void Free(void*, void*) {}

 private:
  alignas(16) unsigned char bytes_[48 * 1024];
  size_t used_ = 0;
};

}  // namespace

bool DecodeDeflateStrip(const uint8_t* strip, size_t size, TiffRowWriter& rows) {
  if (rows.Full()) return true;
  InflateArena arena;
  z_stream z{};
  z.zalloc = InflateArena::Allocate;
  z.zfree = InflateArena::Free;
  z.opaque = &arena;
  if (inflateInit(&z) != Z_OK) return false;
  const uint8_t* in = strip;
  size_t left = size;
  bool ended = false;
  while (!rows.Full()) {
    if (z.avail_in == 0 && left > 0) {
      const size_t part = left < UINT_MAX ? left : UINT_MAX;
      z.next_in = const_cast<Bytef*>(in);
      z.avail_in = static_cast<uInt>(part);
      in += part;
      left -= part;
    }
    const size_t space = rows.RowSpace();
    z.next_out = rows.Cursor();
    z.avail_out = static_cast<uInt>(space);
    const int status = inflate(&z, Z_NO_FLUSH);
    rows.Advance(space - z.avail_out);
    // Z_OK made progress; anything else but the stream's end (no input left, damaged data,
    // no memory) ends the picture.
    if (status == Z_STREAM_END) ended = true;
    if (status != Z_OK) break;
  }
  inflateEnd(&z);
  return ended || rows.Full();
}

}  // namespace lumio
