// BMP files that ImageMagick writes at test time, in sizes that meet every row padding and run
// length case, decode to the pixels ImageMagick reads back from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "decode_file.h"
#include "support/test_platform.h"

namespace lumio {
namespace {

struct Format {
  const char* name;
  const char* options;  // between the source picture and the output file
  uint8_t keptBits[3];  // of red, green, blue: 16-bit fields keep their top bits only
  // ImageMagick misreads some of its own run-length files (at width 2 it loses the top row,
  // where Pillow reads the rows the codes give); those compare with the uncompressed file.
  const char* reference = nullptr;
};

const Format kFormats[] = {
    {"core24", "-compress None BMP2:", {0xFF, 0xFF, 0xFF}},
    {"core8", "-type Palette -compress None BMP2:", {0xFF, 0xFF, 0xFF}},
    {"v3_24", "-compress None BMP3:", {0xFF, 0xFF, 0xFF}},
    {"v3_8", "-type Palette -compress None BMP3:", {0xFF, 0xFF, 0xFF}},
    {"v3_8rle", "-type Palette -compress RLE BMP3:", {0xFF, 0xFF, 0xFF}, "v3_8"},
    {"v3_4", "-colors 16 -type Palette -compress None BMP3:", {0xFF, 0xFF, 0xFF}},
    {"v3_1", "-monochrome -compress None BMP3:", {0xFF, 0xFF, 0xFF}},
    {"v5_24", "-compress None BMP:", {0xFF, 0xFF, 0xFF}},
    {"v5_32", "-alpha set -channel A -evaluate set 60% +channel -compress None BMP:",
     {0xFF, 0xFF, 0xFF}},
    {"v5_565", "-define bmp:subtype=RGB565 BMP:", {0xF8, 0xFC, 0xF8}},
    {"v5_555", "-define bmp:subtype=RGB555 BMP:", {0xF8, 0xF8, 0xF8}},
};

const int kSizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {17, 9}, {64, 3}, {37, 19}, {130, 5}};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  const std::string bytes = test::ReadFileBytes(path.string());
  return {bytes.begin(), bytes.end()};
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST(ImageMagickFiles, DecodeToImageMagicksOwnReading) {
  const std::filesystem::path folder = std::filesystem::path(LUMIO_BUILD_DIR) / "imagemagick";
  std::filesystem::create_directories(folder);
  for (const auto& size : kSizes) {
    const std::string dims = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    const std::filesystem::path source = folder / ("plasma_" + dims + ".ppm");
    ASSERT_TRUE(RunCommand("/usr/bin/convert -seed 11 -size " + dims + " plasma:fractal " +
                    source.string()));
    for (const Format& format : kFormats) {
      const std::filesystem::path bmp = folder / (std::string(format.name) + "_" + dims + ".bmp");
      const std::filesystem::path rgb = folder / (std::string(format.name) + "_" + dims + ".rgb");
      const std::filesystem::path reference =
          format.reference ? folder / (std::string(format.reference) + "_" + dims + ".rgb") : rgb;
      ASSERT_TRUE(RunCommand("/usr/bin/convert " + source.string() + " " + format.options +
                      bmp.string()));
      ASSERT_TRUE(RunCommand("/usr/bin/convert " + bmp.string() + " -depth 8 rgb:" + rgb.string()));
      std::vector<uint8_t> file = ReadBytes(bmp);
      std::vector<uint8_t> expected = ReadBytes(reference);
      for (size_t i = 0; i < expected.size(); ++i) expected[i] &= format.keptBits[i % 3];
      BufferSlots slots;
      EXPECT_EQ(test::DecodeFile(slots, file), expected) << bmp.filename();
    }
  }
}

}  // namespace
}  // namespace lumio
