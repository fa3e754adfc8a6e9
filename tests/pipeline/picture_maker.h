// Small pictures in the decoded-picture form, made pixel by pixel for the pipeline tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/picture.h"

namespace lumio::test {

struct Colour {
  uint8_t blue, green, red;
  bool operator==(const Colour&) const = default;
};

// A 24-bit picture; colourAt(x, y) gives the pixel of column x, row y in memory order.
inline std::vector<uint8_t> MakePicture24(int width, int height,
                                          const std::function<Colour(int, int)>& colourAt) {
  const auto layout = *PlanPicture(width, height, 24);
  std::vector<uint8_t> block(layout.totalBytes, 0xEE);  // padding holds junk on purpose
  WritePictureHeaders(block.data(), layout, width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Colour c = colourAt(x, y);
      uint8_t* p = block.data() + layout.pixelOffset + size_t(y) * layout.stride + 3 * size_t(x);
      p[0] = c.blue;
      p[1] = c.green;
      p[2] = c.red;
    }
  }
  return block;
}

// A picture below 24 bits with a full palette and the given raw pixel rows (memory order).
inline std::vector<uint8_t> MakePalettePicture(int width, int height, uint16_t bits,
                                               const std::vector<Colour>& palette,
                                               const std::vector<std::vector<uint8_t>>& rows) {
  const uint32_t entries = 1u << bits;
  const auto layout = *PlanPicture(width, height, bits, entries);
  std::vector<uint8_t> block(layout.totalBytes, 0);
  WritePictureHeaders(block.data(), layout, width, height, bits);
  for (size_t i = 0; i < palette.size(); ++i) {
    uint8_t* entry = block.data() + kHeadersSize + 4 * i;
    entry[0] = palette[i].blue;
    entry[1] = palette[i].green;
    entry[2] = palette[i].red;
  }
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t k = 0; k < rows[y].size(); ++k)
      block[layout.pixelOffset + y * layout.stride + k] = rows[y][k];
  }
  return block;
}

inline Colour PixelAt(const uint8_t* picture, int x, int y) {
  // PictureHeader only reads here.
  uint8_t* block = const_cast<uint8_t*>(picture);
  const PictureHeader header(block);
  const uint8_t* p = header.Pixels() + size_t(y) * header.Stride() + 3 * size_t(x);
  return {p[0], p[1], p[2]};
}

// Deterministic pseudo-random bytes for pictures whose content does not matter.
inline uint8_t NoiseByte(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<uint8_t>(state >> 24);
}

// The bytes of tests/fixtures/<path> (empty when it cannot be read).
inline std::vector<uint8_t> FixtureBytes(const std::string& path) {
  std::ifstream file(std::string(LUMIO_FIXTURES) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace lumio::test
