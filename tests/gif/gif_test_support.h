// Reading GIF fixtures and looking at decoded pictures pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/picture.h"

namespace lumio::test {

inline std::string GifFixture(const std::string& name) {
  return std::string(LUMIO_FIXTURES) + "/gif/" + name;
}

// The palette index of pixel (x, y), y counted from the top, in a 1-, 4- or 8-bit picture.
inline int PixelIndex(const PictureHeader& picture, int x, int y) {
  const uint8_t* row = picture.RowFromTop(y);
  switch (picture.BitsPerPixel()) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
      return row[x];
  }
}

// All pixel indices of a picture, top row first.
inline std::vector<uint8_t> PictureIndices(const PictureHeader& picture) {
  std::vector<uint8_t> out;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      out.push_back(static_cast<uint8_t>(PixelIndex(picture, x, y)));
    }
  }
  return out;
}

}  // namespace lumio::test
