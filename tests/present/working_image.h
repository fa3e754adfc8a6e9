// Small working images for the presenter tests, built pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "base/picture.h"

namespace lumio::test {

struct Bgr {
  uint8_t blue = 0, green = 0, red = 0;
};

class TestPicture {
 public:
  // A black width x height working image.
  TestPicture(int width, int height) {
    const auto layout = PlanPicture(width, height, 24);
    block_.assign(layout->totalBytes, 0);
    WritePictureHeaders(block_.data(), *layout, width, height, 24);
  }
  // Pixel (x, y) counted from the top-left corner.
  void Set(int x, int y, Bgr colour) {
    uint8_t* p = PictureHeader(block_.data()).RowFromTop(y) + 3 * x;
    p[0] = colour.blue;
    p[1] = colour.green;
    p[2] = colour.red;
  }
  const uint8_t* Data() const { return block_.data(); }

 private:
  std::vector<uint8_t> block_;
};

// A picture of one colour.
inline TestPicture Solid(int width, int height, Bgr colour) {
  TestPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.Set(x, y, colour);
  }
  return picture;
}

}  // namespace lumio::test
