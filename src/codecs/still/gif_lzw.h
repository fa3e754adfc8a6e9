// The LZW stage of GIF image data: variable-length codes packed least-significant bit first
// into data sub-blocks, expanded into one pixel index per byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio {

// Decodes the code stream whose first sub-block (firstBlockLength bytes, 1..255) starts at
// data[position], with LZW minimum code size minCodeSize (0..8). Writes at most capacity
// indices to out and answers how many were written. The stream ends at its end code, at an
// empty sub-block, at the end of the data, or at a code that names no string (a code at or
// above the next free one straight after a reset); it never reads past data + size.
size_t DecodeGifLzw(const uint8_t* data, size_t size, size_t position, size_t firstBlockLength,
                    int minCodeSize, uint8_t* out, size_t capacity);

}  // namespace lumio
