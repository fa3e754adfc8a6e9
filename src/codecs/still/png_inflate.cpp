#include "codecs/still/png_inflate.h"

namespace lumio {

voidpf PngInflater::Allocate(voidpf opaque, uInt items, uInt size) {
  auto* arena = static_cast<Arena*>(opaque);
  const uint64_t bytes = (uint64_t{items} * size + 15) & ~uint64_t{15};
  if (bytes > kPngInflateArenaBytes - arena->used) return Z_NULL;
  uint8_t* block = arena->base + arena->used;
  arena->used += static_cast<size_t>(bytes);
  return block;
}

PngInflater::PngInflater(PngImageData& data, uint8_t* arena)
    : data_(data), arena_{arena, 0} {
  stream_.zalloc = &Allocate;
  stream_.zfree = &Release;
  stream_.opaque = &arena_;
  open_ = inflateInit(&stream_) == Z_OK;
  // The rows end before the stream's Adler-32 check value is reached, so it is not computed.
  if (open_) inflateValidate(&stream_, 0);
}

PngInflater::~PngInflater() {
  if (open_) inflateEnd(&stream_);
}

size_t PngInflater::Fill(uint8_t* out, size_t n) {
  if (!open_) return 0;
  stream_.next_out = out;
  stream_.avail_out = static_cast<uInt>(n);
  // Each turn takes in a chunk, or inflate consumes input or makes output; a turn that can do
  // none of these ends the stream.
  while (stream_.avail_out > 0) {
    if (stream_.avail_in == 0) {
      const std::optional<ByteReader> payload = data_.Next();
      if (!payload) break;
      stream_.next_in = const_cast<Bytef*>(payload->Data());
      stream_.avail_in = static_cast<uInt>(payload->Size());
      continue;
    }
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result != Z_OK) break;  // the stream's end, damaged data or no progress
  }
  const size_t written = n - stream_.avail_out;
  if (written < n) {
    inflateEnd(&stream_);
    open_ = false;
  }
  return written;
}

}  // namespace lumio
