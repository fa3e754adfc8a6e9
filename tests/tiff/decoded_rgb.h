// Reads decoded pictures back as plain RGB for comparisons, and loads reference rasters
// (binary PBM and PPM) written by other decoders.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/picture.h"

namespace lumio::test {

struct RgbRaster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // top row first, red-green-blue
};

// Pixel (x, y) of a decoded picture of any depth, y counted from the top, as red-green-blue.
inline void PixelRgb(const PictureHeader& picture, int x, int y, uint8_t out[3]) {
  const uint8_t* row = picture.RowFromTop(y);
  const uint32_t bits = picture.BitsPerPixel();
  if (bits == 24) {
    out[0] = row[3 * x + 2];
    out[1] = row[3 * x + 1];
    out[2] = row[3 * x];
    return;
  }
  const uint32_t bit = static_cast<uint32_t>(x) * bits;
  const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
  const uint8_t* entry = picture.Palette() + 4 * index;
  out[0] = entry[2];
  out[1] = entry[1];
  out[2] = entry[0];
}

inline RgbRaster PictureToRgb(const uint8_t* block) {
  const PictureHeader picture(const_cast<uint8_t*>(block));
  RgbRaster r{picture.Width(), picture.Height(), {}};
  r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      PixelRgb(picture, x, y, &r.rgb[(static_cast<size_t>(y) * r.width + x) * 3]);
    }
  }
  return r;
}

// A binary PBM (P4, 1 = black) or PPM (P6, maximum 255) file; width 0 when unreadable.
inline RgbRaster ReadNetpbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 1;
  in >> magic >> width >> height;
  if (magic == "P6") in >> maximum;
  in.get();
  const std::vector<uint8_t> body((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  RgbRaster r{width, height, {}};
  r.rgb.resize(static_cast<size_t>(width) * height * 3);
  if (magic == "P6" && body.size() >= r.rgb.size()) {
    std::copy(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(r.rgb.size()), r.rgb.begin());
    return r;
  }
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  if (magic != "P4" || body.size() < rowBytes * height) return {};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool black = (body[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
      for (int c = 0; c < 3; ++c) r.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = black ? 0 : 255;
    }
  }
  return r;
}

}  // namespace lumio::test
