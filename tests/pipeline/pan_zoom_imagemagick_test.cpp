// The view resampler against ImageMagick's triangle-filter enlargement of the same picture (the
// fixtures' README has the commands): the same sample positions and edge handling, so every
// value is within one level (the resampler's weights are in 1/256).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pipeline/pan_zoom_resample.h"

namespace lumio::test {
namespace {

// A binary PPM ("P6", maxval 255, single whitespace after each header field) as
// blue-green-red rows.
struct Ppm {
  int width = 0, height = 0;
  std::vector<uint8_t> bgr;
};

Ppm ReadPpm(const std::string& name) {
  std::ifstream file(std::string(LUMIO_FIXTURES) + "/effects/" + name, std::ios::binary);
  std::string magic;
  Ppm ppm;
  int maxValue = 0;
  file >> magic >> ppm.width >> ppm.height >> maxValue;
  file.get();
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxValue, 255);
  ppm.bgr.assign(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(ppm.bgr.size(), size_t{3} * ppm.width * ppm.height) << name;
  for (size_t i = 0; i + 2 < ppm.bgr.size(); i += 3) std::swap(ppm.bgr[i], ppm.bgr[i + 2]);
  return ppm;
}

TEST(ResampleView, EnlargesAsImageMagicksTriangleFilter) {
  const Ppm source = ReadPpm("plasma_40x30.ppm");
  for (const char* name : {"plasma_61x47_triangle.ppm", "plasma_97x31_triangle.ppm"}) {
    const Ppm reference = ReadPpm(name);
    std::vector<uint8_t> out(reference.bgr.size());
    std::vector<uint8_t> scratch(ViewResampleScratchBytes(reference.width));
    ResampleView({source.bgr.data(), 3 * ptrdiff_t{source.width}, source.width, source.height},
                 {0, 0, source.width * kViewUnit, source.height * kViewUnit},
                 {out.data(), 3 * ptrdiff_t{reference.width}, reference.width, reference.height},
                 scratch.data());
    int largest = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      largest = std::max(largest, std::abs(out[i] - reference.bgr[i]));
    }
    EXPECT_LE(largest, 1) << name;
  }
}

}  // namespace
}  // namespace lumio::test
