// Inflates one stream, handed over in pieces, by the inflater and by zlib, and aborts when they
// disagree: for a stream zlib decodes to its end, the same bytes and an end; for any other, the
// same bytes as far as both got (the sanitizers catch a read or write outside). Output stops at
// kFuzzRequestCap bytes, so a small input that inflates to gigabytes stays quick.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/inflate.h"
#include "request_cap.h"

namespace lumio::fuzz {

struct InflatePiece {
  const uint8_t* data;
  size_t size;
};

// The output space of each inflater, made once: clearing kFuzzRequestCap bytes for every input
// would cost more than most inputs' inflating. Only the bytes an inflater wrote are compared.
inline uint8_t* OutputSpace(int which) {
  static std::vector<uint8_t> spaces[2] = {std::vector<uint8_t>(kFuzzRequestCap),
                                           std::vector<uint8_t>(kFuzzRequestCap)};
  return spaces[which].data();
}

struct ZlibOutput {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  bool ended = false;
};

inline ZlibOutput InflateByZlib(const std::vector<InflatePiece>& pieces, InflateFormat format) {
  ZlibOutput out;
  uint8_t* space = OutputSpace(0);
  out.bytes = space;
  z_stream z{};
  if (inflateInit2(&z, format == InflateFormat::kZlib ? 15 : -15) != Z_OK) std::abort();
  inflateValidate(&z, 0);  // as the inflater, which does not read the check value
  z.next_out = space;
  z.avail_out = static_cast<uInt>(kFuzzRequestCap);
  int result = Z_OK;
  for (const InflatePiece& piece : pieces) {
    z.next_in = const_cast<Bytef*>(piece.data);
    z.avail_in = static_cast<uInt>(piece.size);
    do {
      result = inflate(&z, Z_NO_FLUSH);
    } while (result == Z_OK && z.avail_in != 0 && z.avail_out != 0);
    if (result != Z_OK && result != Z_BUF_ERROR) break;
  }
  out.ended = result == Z_STREAM_END;
  out.size = z.total_out;
  inflateEnd(&z);
  return out;
}

struct PieceFeed {
  const std::vector<InflatePiece>* pieces;
  size_t next = 0;
};

inline bool NextFuzzPiece(void* context, const uint8_t** data, size_t* size) {
  auto* feed = static_cast<PieceFeed*>(context);
  if (feed->next == feed->pieces->size()) return false;
  const InflatePiece& piece = (*feed->pieces)[feed->next++];
  *data = piece.data;
  *size = piece.size;
  return true;
}

// batch: the bytes asked for by each Fill (at least 1).
inline void CompareInflateWithZlib(const std::vector<InflatePiece>& pieces, InflateFormat format,
                                   size_t batch) {
  const ZlibOutput reference = InflateByZlib(pieces, format);
  PieceFeed feed{&pieces};
  auto window = std::make_unique<InflateWindow>();
  auto inflater = std::make_unique<Inflater>(format, &NextFuzzPiece, &feed, window.get());
  uint8_t* ours = OutputSpace(1);
  size_t written = 0;
  while (written < kFuzzRequestCap) {
    const size_t n = std::min(batch, kFuzzRequestCap - written);
    const size_t got = inflater->Fill(ours + written, n);
    written += got;
    if (got < n) break;
  }
  const size_t common = std::min(written, reference.size);
  if (std::memcmp(ours, reference.bytes, common) != 0) std::abort();
  // A stream zlib decodes to its end is one the inflater decodes to its end too (unless the cap
  // stopped both first).
  if (reference.ended && written < kFuzzRequestCap &&
      (written != reference.size || !inflater->Ended())) {
    std::abort();
  }
}

}  // namespace lumio::fuzz
