// Inflating a zlib stream (RFC 1950 around RFC 1951 Deflate data) into one contiguous buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

struct InflateResult {
  size_t written = 0;
  // The stream reached its last block's end, or the output was filled first. False when the
  // data is damaged or ends too early; what was written up to there stays.
  bool complete = false;
};

// Inflates the zlib stream of size bytes at in into out, which holds capacity bytes. Matches
// reach back only into the bytes written by this call. Reads nothing outside in, writes
// nothing outside out; the check value after the data is not read.
InflateResult InflateZlib(const uint8_t* in, size_t size, uint8_t* out, size_t capacity);

}  // namespace lumio
