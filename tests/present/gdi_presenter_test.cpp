/*
 * Runs PresentGdi against a 640 x 480 screen and compares the calls it makes with exact
 * coordinates, covering placement, erased bars, backdrop and caption. The display only records, so
 * no pixels are checked. PresentGdi both reads and rewrites the previous rectangle: it erases what
 * that rectangle leaves uncovered, then stores the area now drawn. The fixture carries this
 * rectangle from one call to the next, so the order of the calls in a test decides which bars are
 * expected.
 */
#include "present/gdi_presenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/picture.h"
#include "recording_display.h"

namespace lumio::test {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr TextSize kCaption{300, 14};

// A black working image of the given size (its pixels are never looked at here).
std::vector<uint8_t> WorkingImage(int width, int height) {
  // PresentGdi gets a bare pointer and no size, so the picture's dimensions have to come from the
  // headers written into this block.
  const auto layout = PlanPicture(width, height, 24);
  std::vector<uint8_t> block(layout->totalBytes, 0);
  WritePictureHeaders(block.data(), *layout, width, height, 24);
  return block;
}

class GdiPresenterTest : public ::testing::Test {
 protected:
  // Presents a width x height picture with the caption off.
  void Present(int width, int height) {
    // Clear leaves pictureAreas alone, hence the separate call. previous_ is kept on purpose, so a
    // second Present erases relative to the first.
    display_.Clear();
    display_.pictureAreas.clear();
    picture_ = WorkingImage(width, height);
    PresentGdi(display_, picture_.data(), kScreenWidth, kScreenHeight, previous_, false,
               "C:\\PICS\\A.JPG");
  }

  // The picture went to (x, y) in one piece and recorded is its visible rectangle.
  void ExpectPlaced(int x, int y, const Rect& recorded) const {
    // Stops this helper before pictures[0] is read from an empty list.
    ASSERT_EQ(display_.pictures.size(), 1u);
    EXPECT_EQ(display_.pictures[0].x, x);
    EXPECT_EQ(display_.pictures[0].y, y);
    EXPECT_EQ(display_.pictures[0].picture, picture_.data());
    EXPECT_EQ(previous_, recorded);
  }

  RecordingDisplay display_{kCaption};
  // Starting with the whole screen makes the first picture erase everything around itself.
  Rect previous_{0, 0, kScreenWidth, kScreenHeight};
  std::vector<uint8_t> picture_;
};

TEST_F(GdiPresenterTest, FirstPictureErasesTheWholeClientAreaAroundIt) {
  Present(100, 100);
  ExpectPlaced(270, 190, {270, 190, 370, 290});
  // Top and bottom bands take the full width of the old rectangle; left and right ones cover only
  // the picture's rows, 190 to 290, so no bands overlap.
  const std::vector<Rect> bands{
      {0, 0, 640, 190}, {0, 290, 640, 480}, {0, 190, 270, 290}, {370, 190, 640, 290}};
  EXPECT_EQ(display_.fills, bands);
}

// With a backdrop, every bar of the screen is drawn from it whatever was there before, nothing
// is blacked out, and the whole screen counts as drawn.
TEST_F(GdiPresenterTest, ABackdropIsDrawnInEveryBarAroundThePicture) {
  const std::vector<uint8_t> backdrop = WorkingImage(kScreenWidth, kScreenHeight);
  // Far smaller than the screen, so bars limited to this rectangle would fail the expectations
  // below.
  previous_ = Rect{300, 200, 332, 232};  // the idle icon
  picture_ = WorkingImage(100, 100);
  PresentGdi(display_, picture_.data(), kScreenWidth, kScreenHeight, previous_, false, "",
             backdrop.data());
  ExpectPlaced(270, 190, {0, 0, 640, 480});
  EXPECT_TRUE(display_.fills.empty());
  const std::vector<Rect> bars{
      {0, 0, 640, 190}, {0, 290, 640, 480}, {0, 190, 270, 290}, {370, 190, 640, 290}};
  ASSERT_EQ(display_.pictureAreas.size(), bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(display_.pictureAreas[i].area, bars[i]);
    EXPECT_EQ(display_.pictureAreas[i].picture, backdrop.data());
    // The backdrop is always placed at the screen's origin and only the area changes, so its parts
    // line up across the bars.
    EXPECT_EQ(display_.pictureAreas[i].x, 0);
    EXPECT_EQ(display_.pictureAreas[i].y, 0);
  }
}

TEST_F(GdiPresenterTest, LargerPictureCoveringTheOldOneErasesNothing) {
  Present(100, 100);
  Present(200, 100);
  // The new columns 220 to 420 contain the old 270 to 370 and the rows are equal, so all four
  // bands are empty and none may reach FillBlack.
  EXPECT_TRUE(display_.fills.empty());
  ExpectPlaced(220, 190, {220, 190, 420, 290});
}

TEST_F(GdiPresenterTest, SmallerPictureErasesAboveBelowLeftAndRightInThatOrder) {
  Present(100, 100);
  Present(50, 50);
  const std::vector<Rect> bands{
      {270, 190, 370, 215}, {270, 265, 370, 290}, {270, 215, 295, 265}, {345, 215, 370, 265}};
  EXPECT_EQ(display_.fills, bands);
  ExpectPlaced(295, 215, {295, 215, 345, 265});
}

TEST_F(GdiPresenterTest, BandsFollowTheRectangleOfThePictureJustBefore) {
  Present(100, 100);
  Present(200, 100);
  Present(50, 50);
  // The outer edges are 220 and 420, from the second picture; the first one's 270 and 370 no
  // longer count.
  const std::vector<Rect> bands{
      {220, 190, 420, 215}, {220, 265, 420, 290}, {220, 215, 295, 265}, {345, 215, 420, 265}};
  EXPECT_EQ(display_.fills, bands);
}

TEST_F(GdiPresenterTest, OversizedPictureIsPlacedOffScreenAndRecordedClipped) {
  Present(1000, 500);
  // (640 - 1000) / 2 = -180 and (480 - 500) / 2 = -10. The recorded rectangle is cut to the
  // screen, so later bands stay inside it.
  ExpectPlaced(-180, -10, {0, 0, 640, 480});
  EXPECT_TRUE(display_.fills.empty());
}

TEST_F(GdiPresenterTest, PlacementTruncatesTowardZero) {
  // (640 - 641) / 2 is 0 and (480 - 483) / 2 is -1, not -1 and -2.
  Present(641, 483);
  ExpectPlaced(0, -1, {0, 0, 640, 480});
  // (640 - 101) / 2 = 269 for an odd size that fits.
  Present(101, 99);
  ExpectPlaced(269, 190, {269, 190, 370, 289});
}

TEST_F(GdiPresenterTest, IconRectangleIsErasedAroundTheFirstPicture) {
  previous_ = {304, 224, 336, 256};  // the idle icon, centred
  Present(10, 10);
  const std::vector<Rect> bands{
      {304, 224, 336, 235}, {304, 245, 336, 256}, {304, 235, 315, 245}, {325, 235, 336, 245}};
  EXPECT_EQ(display_.fills, bands);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. x and y are ignored when drawn is false.
struct CaptionCase {
  const char* name;
  int width, height;
  TextSize text;
  bool drawn;
  int x, y;  // where the caption goes when drawn
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, CaptionSitsOnThePictureBottomWhenThePictureHoldsIt) {
  const CaptionCase& c = GetParam();
  RecordingDisplay display(c.text);
  Rect previous{0, 0, kScreenWidth, kScreenHeight};
  const auto picture = WorkingImage(c.width, c.height);
  PresentGdi(display, picture.data(), kScreenWidth, kScreenHeight, previous, true,
             "C:\\PICS\\A.JPG 2/3");
  // The text is measured even when it is then left out, because its size decides whether it fits.
  EXPECT_EQ(display.measures, 1);
  if (!c.drawn) {
    EXPECT_TRUE(display.texts.empty());
    return;
  }
  ASSERT_EQ(display.texts.size(), 1u);
  EXPECT_EQ(display.texts[0].x, c.x);
  EXPECT_EQ(display.texts[0].y, c.y);
  EXPECT_EQ(display.texts[0].text, "C:\\PICS\\A.JPG 2/3");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionTest,
    ::testing::Values(
        CaptionCase{"Centred", 100, 100, {80, 14}, true, 270, 276},
        CaptionCase{"ExactlyAsLargeAsTheText", 80, 14, {80, 14}, true, 280, 233},
        // Bottom at the screen's bottom edge, left at its left edge.
        CaptionCase{"Oversized", 1000, 500, {300, 14}, true, 0, 466},
        CaptionCase{"NarrowerThanTheText", 40, 400, {300, 14}, false, 0, 0},
        CaptionCase{"LowerThanTheText", 400, 13, {300, 14}, false, 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CaptionOff, TextIsNeitherMeasuredNorWritten) {
  // This text would fit the 100 x 100 picture, so only the switched-off caption can keep it from
  // being written.
  RecordingDisplay display({10, 10});
  Rect previous{0, 0, kScreenWidth, kScreenHeight};
  const auto picture = WorkingImage(100, 100);
  PresentGdi(display, picture.data(), kScreenWidth, kScreenHeight, previous, false, "A.BMP");
  EXPECT_EQ(display.measures, 0);
  EXPECT_TRUE(display.texts.empty());
}

}  // namespace
}  // namespace lumio::test
