// A working image of pseudo-random pixels, the same in every run, for the benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "base/picture.h"

namespace lumio {

inline std::vector<uint8_t> NoisePicture(int width, int height) {
  const auto layout = *PlanPicture(width, height, 24);
  std::vector<uint8_t> block(layout.totalBytes);
  WritePictureHeaders(block.data(), layout, width, height, 24);
  uint32_t state = 12345;
  for (size_t i = kHeadersSize; i < block.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    block[i] = static_cast<uint8_t>(state >> 24);
  }
  return block;
}

}  // namespace lumio
