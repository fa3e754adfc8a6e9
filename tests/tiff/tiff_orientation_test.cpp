// The orientation tag of the first directory, as tiffset, exiftool and ImageMagick write it,
// and on hand-made files; the picture itself is decoded as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/still/tiff.h"
#include "support/test_platform.h"
#include "tiff_builder.h"

namespace lumio::test {
namespace {

using B = TiffBuilder;

int Orientation(const std::vector<uint8_t>& file) {
  return ReadTiffOrientation(file.data(), file.size());
}

int FixtureOrientation(const char* name) {
  const std::string file = ReadFileBytes(std::string(LUMIO_FIXTURES) + "/tiff/" + name);
  EXPECT_FALSE(file.empty()) << name;
  return ReadTiffOrientation(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

TEST(TiffOrientation, WritersTags) {
  EXPECT_EQ(FixtureOrientation("orientation_6_tiffset.tif"), 6);
  EXPECT_EQ(FixtureOrientation("orientation_8_be_exiftool.tif"), 8);
  EXPECT_EQ(FixtureOrientation("im_rgb_zip.tif"), 1);  // ImageMagick writes "top left"
  EXPECT_EQ(FixtureOrientation("rgb_le_none.tif"), kTiffOrientationAsStored);  // Pillow: none
}

TEST(TiffOrientation, FirstDirectoryOnlyAndValuesOneToEight) {
  const auto file = [](std::vector<uint32_t> first, std::vector<uint32_t> second, bool big) {
    B b(big);
    b.Directory().Entry(256, B::kShort, {1});
    if (!first.empty()) b.Entry(274, B::kShort, first);
    b.Directory().Entry(256, B::kShort, {1});
    if (!second.empty()) b.Entry(274, B::kShort, second);
    return b.Build();
  };
  EXPECT_EQ(Orientation(file({3}, {}, false)), 3);
  EXPECT_EQ(Orientation(file({5}, {}, true)), 5);
  EXPECT_EQ(Orientation(file({8}, {2}, false)), 8);
  EXPECT_EQ(Orientation(file({}, {2}, false)), kTiffOrientationAsStored);  // second only
  EXPECT_EQ(Orientation(file({0}, {}, false)), kTiffOrientationAsStored);
  EXPECT_EQ(Orientation(file({9}, {}, false)), kTiffOrientationAsStored);
  std::vector<uint8_t> cut = file({6}, {}, false);
  cut.resize(cut.size() / 2);  // the first directory no longer fits
  EXPECT_EQ(Orientation(cut), kTiffOrientationAsStored);
  EXPECT_EQ(Orientation({'I', 'I', 42, 0}), kTiffOrientationAsStored);
  EXPECT_EQ(Orientation({'P', 'K', 42, 0, 8, 0, 0, 0}), kTiffOrientationAsStored);
}

}  // namespace
}  // namespace lumio::test
