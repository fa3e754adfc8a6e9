#include "platform/framebuffer/module_icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumio::test {
namespace {

std::span<const uint8_t> IconFile() { return {kModuleIconFile, kModuleIconFileSize}; }

TEST(ModuleIcon, CompiledInIconIsA32BitImageWithTransparentCorners) {
  const auto icon = ReadIcon(IconFile());
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ((*icon)[0].a, 0);                       // top-left corner
  EXPECT_EQ((*icon)[kIconSize * kIconSize / 2 + kIconSize / 2].a, 255);  // centre
}

TEST(ModuleIcon, CutShortOrDamagedFilesGiveNothing) {
  const std::vector<uint8_t> whole(IconFile().begin(), IconFile().end());
  for (size_t length : {size_t{0}, size_t{5}, size_t{6}, size_t{21}, size_t{22}, size_t{61},
                        whole.size() - 129, whole.size() - 1}) {
    EXPECT_FALSE(ReadIcon(std::span(whole.data(), length)).has_value()) << length;
  }
  std::vector<uint8_t> damaged = whole;
  damaged[18] = 0xFF;  // image offset far past the end
  damaged[19] = 0xFF;
  EXPECT_FALSE(ReadIcon(damaged).has_value());
  damaged = whole;
  damaged[22 + 4] = 48;  // a width other than 32
  EXPECT_FALSE(ReadIcon(damaged).has_value());
}

TEST(ModuleIcon, TwentyFourBitImageTakesItsTransparencyFromTheMask) {
  // Directory of one entry, info header, 32 x 32 colour rows (96 bytes), 32 mask rows (4 bytes).
  constexpr size_t kImage = 40 + 96 * 32 + 4 * 32;
  std::vector<uint8_t> file(22 + kImage, 0);
  file[2] = 1;
  file[4] = 1;
  file[14] = static_cast<uint8_t>(kImage);
  file[15] = static_cast<uint8_t>(kImage >> 8);
  file[18] = 22;
  uint8_t* info = file.data() + 22;
  info[0] = 40;
  info[4] = 32;
  info[8] = 64;
  info[12] = 1;
  info[14] = 24;
  uint8_t* colour = info + 40;
  colour[0] = 0x10;  // bottom-left pixel: blue 0x10, green 0x20, red 0x30
  colour[1] = 0x20;
  colour[2] = 0x30;
  uint8_t* mask = colour + 96 * 32;
  mask[31 * 4] = 0x80;  // top row, first pixel transparent
  const auto icon = ReadIcon(file);
  ASSERT_TRUE(icon.has_value());
  const IconPixel bottomLeft = (*icon)[31 * kIconSize];
  EXPECT_EQ(bottomLeft.r, 0x30);
  EXPECT_EQ(bottomLeft.g, 0x20);
  EXPECT_EQ(bottomLeft.b, 0x10);
  EXPECT_EQ(bottomLeft.a, 255);
  EXPECT_EQ((*icon)[0].a, 0);
  EXPECT_EQ((*icon)[1].a, 255);
}

}  // namespace
}  // namespace lumio::test
