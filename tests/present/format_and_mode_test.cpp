// The two analyses of the DirectDraw set-up that need no driver: the 16-bit pixel format and
// the display mode chosen from the driver's list.
#include <gtest/gtest.h>

#include <vector>

#include "present/display_mode_choice.h"
#include "present/format16.h"

namespace lumio::test {
namespace {

struct FormatCase {
  const char* name;
  PixelMasks masks;
  int positions[3];  // red, green, blue
  int widths[3];
};

class Format16Test : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format16Test, PositionsAndWidthsOfTheThreeFields) {
  const FormatCase& c = GetParam();
  const Format16 f = AnalyseFormat16(c.masks);
  EXPECT_EQ(f.red.position, c.positions[0]);
  EXPECT_EQ(f.green.position, c.positions[1]);
  EXPECT_EQ(f.blue.position, c.positions[2]);
  EXPECT_EQ(f.red.Width(), c.widths[0]);
  EXPECT_EQ(f.green.Width(), c.widths[1]);
  EXPECT_EQ(f.blue.Width(), c.widths[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, Format16Test,
    ::testing::Values(
        FormatCase{"Rgb565", {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {5, 6, 5}},
        FormatCase{"Rgb555", {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {5, 5, 5}},
        FormatCase{"Bgr555", {0x001F, 0x03E0, 0x7C00}, {0, 5, 10}, {5, 5, 5}},
        // Narrow fields take only as many high bits as they hold.
        FormatCase{"Rgb444", {0x0F00, 0x00F0, 0x000F}, {8, 4, 0}, {4, 4, 4}},
        // A missing field receives nothing; a field wider than a colour takes it unshifted.
        FormatCase{"NoBlueWideRed", {0xFFC0, 0x0030, 0}, {6, 4, 0}, {8, 2, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ModeCase {
  const char* name;
  std::vector<DisplayMode> listed;
  bool chosen;
  DisplayMode expected;
};

class ModeChoiceTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoiceTest, LastOfAChainOfEverLargerModes) {
  const ModeCase& c = GetParam();
  DisplayModeChoice choice;
  for (const DisplayMode& mode : c.listed) choice.Offer(mode);
  ASSERT_EQ(choice.Chosen().has_value(), c.chosen);
  if (!c.chosen) return;
  EXPECT_EQ(choice.Chosen()->width, c.expected.width);
  EXPECT_EQ(choice.Chosen()->height, c.expected.height);
  EXPECT_EQ(choice.Chosen()->bits, c.expected.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ModeChoiceTest,
    ::testing::Values(
        ModeCase{"LargerLater", {{640, 480, 16}, {800, 600, 16}}, true, {800, 600, 16}},
        ModeCase{"NarrowerLater", {{800, 600, 16}, {640, 480, 32}}, true, {800, 600, 16}},
        ModeCase{"SameSizeLater", {{640, 480, 16}, {640, 480, 32}}, true, {640, 480, 32}},
        // Wider but lower does not replace the mode taken.
        ModeCase{"WiderButLower", {{800, 600, 16}, {1024, 480, 32}}, true, {800, 600, 16}},
        ModeCase{"FirstEvenWhenSmall", {{320, 200, 24}}, true, {320, 200, 24}},
        ModeCase{"DepthsBelowSixteenAndOddOnes",
                 {{1024, 768, 8}, {640, 480, 16}, {1280, 1024, 15}, {1600, 1200, 4}},
                 true,
                 {640, 480, 16}},
        ModeCase{"NoModeOfSixteenBitsOrMore", {{640, 480, 8}, {800, 600, 4}}, false, {}},
        ModeCase{"NothingListed", {}, false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace lumio::test
