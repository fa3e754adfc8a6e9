// Inflates arbitrary bytes by the inflater and by zlib and aborts when they disagree. The first
// byte chooses the form (bit 7: bare Deflate data, else a zlib stream) and how the input comes
// in (bits 0-6: pieces of that many bytes, 0 for one piece); the second the bytes each Fill
// asks for (1 << (byte % 17): 1 byte to 64 KiB); the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/inflate_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const lumio::InflateFormat format =
      (data[0] & 0x80) != 0 ? lumio::InflateFormat::kRaw : lumio::InflateFormat::kZlib;
  const size_t pieceBytes = data[0] & 0x7F;
  const size_t batch = size_t{1} << (data[1] % 17);
  const uint8_t* stream = data + 2;
  const size_t streamBytes = size - 2;
  std::vector<lumio::fuzz::InflatePiece> pieces;
  for (size_t at = 0; at < streamBytes;) {
    const size_t n = pieceBytes == 0 ? streamBytes : std::min(pieceBytes, streamBytes - at);
    pieces.push_back({stream + at, n});
    at += n;
  }
  lumio::fuzz::CompareInflateWithZlib(pieces, format, batch);
  return 0;
}
