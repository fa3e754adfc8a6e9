/*
 * Draws small pictures on a FramebufferDisplay and reads the surface back pixel by pixel. The
 * helpers build 24-bit picture blocks in memory, stored bottom-up in blue, green, red order, while
 * the display is read from the top as Rgb. Direct calls cover clipping, resizing, the icon,
 * captions and PNG output; the tests through PresentGdi add centring, erasing and the backdrop.
 * The icon and the PNG are checked against ImageMagick, run as a separate program, so the expected
 * pixels do not come from the code under test.
 */
#include "platform/framebuffer/framebuffer_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "base/picture.h"
#include "pipeline/backdrop.h"
#include "present/placement.h"
#include "present/gdi_presenter.h"

namespace lumio::test {
namespace {

// A 24-bit working image whose pixel at (x, y) from the top is ColourAt(x, y).
Rgb ColourAt(int x, int y) {
  // Red follows the column, green the row and blue both, so a shifted, mirrored or flipped picture
  // gives wrong colours. Blue stays in a byte while x + y is at most 55, which the small pictures
  // here respect.
  return {static_cast<uint8_t>(10 + x), static_cast<uint8_t>(100 + y),
          static_cast<uint8_t>(200 + x + y)};
}

std::vector<uint8_t> PatternImage(int width, int height) {
  const auto layout = PlanPicture(width, height, 24);
  std::vector<uint8_t> block(layout->totalBytes, 0xEE);  // padding bytes must not show
  // The headers must be in the block before PictureHeader is placed on it, because rows are
  // located from them.
  WritePictureHeaders(block.data(), *layout, width, height, 24);
  PictureHeader header(block.data());
  for (int y = 0; y < height; ++y) {
    uint8_t* row = header.RowFromTop(y);
    for (int x = 0; x < width; ++x) {
      const Rgb c = ColourAt(x, y);
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
  return block;
}

std::vector<uint8_t> SolidImage(int width, int height, Rgb colour) {
  const auto layout = PlanPicture(width, height, 24);
  std::vector<uint8_t> block(layout->totalBytes, 0);
  WritePictureHeaders(block.data(), *layout, width, height, 24);
  PictureHeader header(block.data());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = header.RowFromTop(y) + 3 * x;
      p[0] = colour.b;
      p[1] = colour.g;
      p[2] = colour.r;
    }
  }
  return block;
}

// Output of a command, run through the shell.
std::string RunCommand(const std::string& command) {
  // Returns an empty string if the shell cannot be started, and does not report the command's exit
  // status, so callers check the output's size before indexing it. Appending by byte count keeps
  // zero bytes, which raw pixels may contain.
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

TEST(FramebufferDisplay, StartsBlackAndFillsOnlyInsideItself) {
  FramebufferDisplay display(8, 6);
  const auto picture = SolidImage(8, 6, {50, 60, 70});
  display.DrawPicture(0, 0, picture.data());
  // Right and bottom are exclusive. Clipped to the 8x6 surface, this leaves columns 0 to 2 and
  // rows 2 to 5.
  display.FillBlack({-5, 2, 3, 100});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool filled = x < 3 && y >= 2;
      EXPECT_EQ(display.Pixel(x, y), filled ? kBlack : (Rgb{50, 60, 70})) << x << "," << y;
    }
  }
  // The right edge 2 lies left of 6 and the bottom edge 1 above 4; the sides must not be swapped
  // into a real area.
  display.FillBlack({6, 4, 2, 1});  // empty: nothing happens
  EXPECT_EQ(display.Pixel(6, 1), (Rgb{50, 60, 70}));
}

// 13 pixels wide: rows of 39 bytes padded to 40, turned five pixels a step by the vector route
// and the rest by the plain loop, at every CPU level.
TEST(FramebufferDisplay, DrawsBottomUpRowsTopDownAndClipsEverySide) {
  constexpr int kWidth = 13, kHeight = 4, kScreenWidth = 15, kScreenHeight = 5;
  const auto picture = PatternImage(kWidth, kHeight);
  struct Placement {
    int x, y;
  };
  for (int level = 0; level <= static_cast<int>(kTopCpuLevel); ++level) {
    // Lives for one pass of the outer loop, so the cap covers all placements drawn at that level.
    const ScopedCpuLevel cap(static_cast<CpuLevel>(level));
    // Between them these cut every side: (-2, -1) loses two columns on the left and the top row,
    // and (10, 3) keeps only five columns and two rows. (1, 0) fits whole, with one black column
    // on either side.
    for (const Placement at : {Placement{0, 0}, Placement{-2, -1}, Placement{10, 3},
                               Placement{-3, 2}, Placement{13, -2}, Placement{1, 0}}) {
      FramebufferDisplay display(kScreenWidth, kScreenHeight);
      display.DrawPicture(at.x, at.y, picture.data());
      for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          // Turns a screen position into one in the picture. With the picture at (-2, -1), screen
          // pixel (0, 0) shows picture pixel (2, 1), whose colour is (12, 101, 203).
          const int px = x - at.x;
          const int py = y - at.y;
          const bool inside = px >= 0 && px < kWidth && py >= 0 && py < kHeight;
          ASSERT_EQ(display.Pixel(x, y), inside ? ColourAt(px, py) : kBlack)
              << "level " << level << ", picture at " << at.x << "," << at.y << " pixel " << x
              << "," << y;
        }
      }
    }
  }
}

TEST(FramebufferDisplay, CountsEveryPictureDrawnEvenOffScreen) {
  FramebufferDisplay display(4, 4);
  const auto picture = PatternImage(2, 2);
  EXPECT_EQ(display.PresentedFrames(), 0);
  display.DrawPicture(1, 1, picture.data());
  display.DrawPicture(-100, 50, picture.data());
  display.DrawIcon(0, 0);
  display.FillBlack({0, 0, 4, 4});
  // Both pictures count, including the one wholly off the surface; the icon and the fill do not.
  EXPECT_EQ(display.PresentedFrames(), 2);
  // Reading outside the surface is allowed and gives black.
  EXPECT_EQ(display.Pixel(-1, 0), kBlack);
  EXPECT_EQ(display.Pixel(4, 0), kBlack);
}

TEST(FramebufferDisplay, HugePictureFarOffTheSurfaceDrawsNothing) {
  // Only the header is read when nothing of the picture is visible.
  std::vector<uint8_t> header(kHeadersSize, 0);
  // The header promises 100000 x 100000 pixels, about 30 GB, but the block ends after the headers,
  // so reading any pixel would run past it.
  WritePictureHeaders(header.data(), {0, kHeadersSize, kHeadersSize}, 100000, 100000, 24);
  FramebufferDisplay display(4, 4);
  // The positions are extreme, yet adding the picture's 100000 pixels still fits in a 32-bit int:
  // 2000100000 is below 2147483647.
  display.DrawPicture(2000000000, -2000000000, header.data());
  display.DrawPicture(-2000000000, 4, header.data());
  EXPECT_EQ(display.Pixel(0, 0), kBlack);
}

// The shift is half the difference in size, rounded toward zero: (13 - 8) / 2 = 2 columns and (5 -
// 8) / 2 = -1 row. Old rows 1 to 5 survive; row 0 and rows 6 and 7 are cut. The new columns, two
// on the left and three on the right, are black.
TEST(FramebufferDisplay, ResizeKeepsTheDrawingCentredAndCutsWhatNoLongerFits) {
  FramebufferDisplay display(8, 8);
  const auto picture = PatternImage(8, 8);
  display.DrawPicture(0, 0, picture.data());
  // Wider by 5 and shorter by 3: old (x, y) lands on (x + 2, y - 1).
  display.Resize(13, 5);
  ASSERT_EQ(display.Width(), 13);
  ASSERT_EQ(display.Height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 13; ++x) {
      const bool old = x >= 2 && x < 10;
      EXPECT_EQ(display.Pixel(x, y), old ? ColourAt(x - 2, y + 1) : kBlack) << x << "," << y;
    }
  }
  // A size of zero is accepted and drops the drawing, so growing again starts from black.
  display.Resize(0, 0);
  display.Resize(3, 3);
  EXPECT_EQ(display.Pixel(1, 1), kBlack);
}

TEST(FramebufferDisplay, IconMatchesTheModuleIconAsImageMagickFlattensIt) {
  FramebufferDisplay display(40, 40);
  ASSERT_TRUE(display.HasIcon());
  display.DrawIcon(4, 6);
  // Flattening on black matches the display, which starts black, so both blend the icon's
  // transparent parts with the same colour.
  const std::string reference = RunCommand(
      "/usr/bin/convert '" LUMIO_SOURCE_DIR "/src/resources/lumio.ico' -background black "
      "-flatten -depth 8 rgb:-");
  // Guards the indexing below: a failed command would leave the string short or empty.
  ASSERT_EQ(reference.size(), 32u * 32u * 3u);
  int worst = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Rgb got = display.Pixel(4 + x, 6 + y);
      const auto* want = reinterpret_cast<const uint8_t*>(&reference[(y * 32 + x) * 3]);
      worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]),
                        std::abs(got.b - want[2])});
    }
  }
  EXPECT_LE(worst, 1);  // rounding of the alpha blend
  // The icon covers columns 4 to 35, so these are its nearest neighbours on the left and right.
  EXPECT_EQ(display.Pixel(3, 6), kBlack);
  EXPECT_EQ(display.Pixel(36, 6), kBlack);
}

TEST(FramebufferDisplay, IconIsClippedAtTheEdges) {
  FramebufferDisplay whole(64, 64);
  whole.DrawIcon(0, 0);
  FramebufferDisplay clipped(20, 20);
  // The 32-pixel icon then ends exactly at the surface's edge, 20, so only its first 12 columns
  // and rows are cut.
  clipped.DrawIcon(-12, -12);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(clipped.Pixel(x, y), whole.Pixel(x + 12, y + 12));
    }
  }
}

TEST(FramebufferDisplay, CaptionIsBlackInkOnAnOpaqueWhiteBox) {
  FramebufferDisplay display(200, 40);
  ASSERT_TRUE(display.HasFont());
  const TextSize size = display.MeasureText("Lumio demo");
  EXPECT_GT(size.width, 40);
  EXPECT_LT(size.width, 120);
  EXPECT_GE(size.height, 12);
  EXPECT_LE(size.height, 18);
  display.WriteText(10, 5, "Lumio demo");
  // Counts dark pixels, because a blank white box of the right size would pass all the other
  // checks on the drawn pixels.
  int ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Rgb p = display.Pixel(x, y);
      // The box is taken from MeasureText, so the loop also checks that WriteText paints exactly
      // the area that was measured.
      const bool inBox = x >= 10 && x < 10 + size.width && y >= 5 && y < 5 + size.height;
      if (!inBox) {
        EXPECT_EQ(p, kBlack) << x << "," << y;
        continue;
      }
      EXPECT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;  // grey levels only
      if (p.r < 64) ++ink;
    }
  }
  EXPECT_GT(ink, 30);
  EXPECT_EQ(display.Pixel(10, 5), kWhite);  // the box's corner stays paper
  EXPECT_LT(display.MeasureText("iii").width, display.MeasureText("WWW").width);
  EXPECT_EQ(display.MeasureText("").width, 0);
}

TEST(FramebufferDisplay, CaptionWithoutAFontMeasuresNothing) {
  FramebufferDisplay display(20, 20, "/nonexistent/font.ttf");
  EXPECT_FALSE(display.HasFont());
  EXPECT_EQ(display.MeasureText("abc").width, 0);
  display.WriteText(0, 0, "abc");
  // Not even the white box is drawn when there is no font.
  EXPECT_EQ(display.Pixel(0, 0), kBlack);
}

TEST(FramebufferDisplay, PresenterDrawsOversizedPictureClippedWithCaptionOnTheBottomEdge) {
  FramebufferDisplay display(640, 480);
  const auto picture = SolidImage(1000, 500, {0, 0, 255});
  Rect previous{0, 0, 640, 480};
  const std::string caption = "/pics/big.bmp (zoom)";
  // The picture is centred at (-180, -10) and so covers the whole screen. The caption's box stands
  // on the bottom edge, in rows 480 - height to 479; the checks below look at its corners and at
  // the pixels just right of it and just above it.
  PresentGdi(display, picture.data(), 640, 480, previous, true, caption);
  const TextSize size = display.MeasureText(caption);
  EXPECT_EQ(display.Pixel(639, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(display.Pixel(size.width, 479), (Rgb{0, 0, 255}));
  EXPECT_EQ(display.Pixel(0, 479), kWhite);  // box bottom-left corner: paper
  EXPECT_EQ(display.Pixel(0, 480 - size.height), kWhite);
  EXPECT_EQ(display.Pixel(0, 479 - size.height), (Rgb{0, 0, 255}));
}

TEST(FramebufferDisplay, PresenterErasesTheOldPictureAroundASmallerOne) {
  FramebufferDisplay display(640, 480);
  Rect previous{0, 0, 640, 480};
  const auto large = SolidImage(100, 100, {255, 0, 0});
  const auto small = SolidImage(50, 50, {0, 255, 0});
  PresentGdi(display, large.data(), 640, 480, previous, false, "");
  // Relies on previous, which the first call set to the area of the large picture, (270, 190) to
  // (370, 290). The small one covers (295, 215) to (345, 265), and the ring between the two must
  // turn black.
  PresentGdi(display, small.data(), 640, 480, previous, false, "");
  EXPECT_EQ(display.Pixel(270, 190), kBlack);
  EXPECT_EQ(display.Pixel(369, 289), kBlack);
  EXPECT_EQ(display.Pixel(294, 240), kBlack);
  EXPECT_EQ(display.Pixel(295, 215), (Rgb{0, 255, 0}));
  EXPECT_EQ(display.Pixel(344, 264), (Rgb{0, 255, 0}));
  EXPECT_EQ(display.Pixel(345, 240), kBlack);
}

TEST(FramebufferDisplay, WritesAPngThatImageMagickReadsBack) {
  FramebufferDisplay display(7, 5);
  const auto picture = PatternImage(5, 4);
  // Leaves a black row at the top and a black column on each side, so the file is compared beyond
  // the picture as well.
  display.DrawPicture(1, 1, picture.data());
  const std::string path = LUMIO_BUILD_DIR "/readback.png";
  ASSERT_TRUE(display.WritePng(path));
  const std::string pixels = RunCommand("/usr/bin/convert '" + path + "' -depth 8 rgb:-");
  ASSERT_EQ(pixels.size(), 7u * 5u * 3u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(&pixels[(y * 7 + x) * 3]);
      EXPECT_EQ((Rgb{p[0], p[1], p[2]}), display.Pixel(x, y)) << x << "," << y;
    }
  }
  std::filesystem::remove(path);
  // A file that cannot be created is reported by the return value.
  EXPECT_FALSE(display.WritePng("/nonexistent-folder/x.png"));
}

// The bars of a picture show its backdrop, the picture's own pixels are unchanged byte for
// byte, and a picture drawn over an earlier backdrop leaves no trace of the earlier picture.
TEST(FramebufferDisplay, PresenterShowsTheBackdropInTheBarsAndThePictureUnchanged) {
  constexpr int kWidth = 320, kHeight = 200;
  // A picture with detail (colours changing in both directions), so a blur shows.
  const auto picture = SolidImage(90, 60, {});
  // The solid picture only supplies the headers and the layout; the loops below overwrite its
  // pixels.
  std::vector<uint8_t> detailed = picture;
  const PictureHeader header(detailed.data());
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 90; ++x) {
      uint8_t* p = header.RowFromTop(y) + 3 * x;
      // Blue runs from 0 to 255 across, green from 0 to 255 downwards, and red alternates between
      // 0 and 200 in squares of ten pixels.
      p[0] = static_cast<uint8_t>(x * 255 / 89);
      p[1] = static_cast<uint8_t>(y * 255 / 59);
      p[2] = static_cast<uint8_t>((x / 10 + y / 10) % 2 * 200);
    }
  }
  // Kept to show that making the backdrop does not write to its source picture.
  const std::vector<uint8_t> untouched = detailed;
  BufferSlots slots;
  const uint8_t* backdrop = MakeBackdrop(slots, detailed.data(), kWidth, kHeight);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(detailed, untouched);

  FramebufferDisplay display(kWidth, kHeight);
  Rect previous{0, 0, kWidth, kHeight};
  // White and nearly as large as the screen, so any part the second call fails to cover shows up
  // as a wrong pixel.
  const auto first = SolidImage(300, 190, {255, 255, 255});
  PresentGdi(display, first.data(), kWidth, kHeight, previous, false, "", backdrop);
  PresentGdi(display, detailed.data(), kWidth, kHeight, previous, false, "", backdrop);
  // With a backdrop the area drawn is the whole output, not just the picture's rectangle.
  EXPECT_EQ(previous, (Rect{0, 0, kWidth, kHeight}));
  const PictureView shown(backdrop);
  // For 90x60 on 320x200 the centred position is (115, 70).
  const PicturePlacement at = PlacePicture(90, 60, kWidth, kHeight);
  int wrong = 0, distinct = 0;
  Rgb last{};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inPicture = x >= at.x && x < at.x + 90 && y >= at.y && y < at.y + 60;
      // Inside the placed picture the source's own bytes are expected; elsewhere those of the
      // backdrop, which is as large as the screen and so is indexed by screen position.
      const uint8_t* p = inPicture ? header.RowFromTop(y - at.y) + 3 * (x - at.x)
                                   : shown.RowFromTop(y) + 3 * x;
      const Rgb expected{p[2], p[1], p[0]};
      if (display.Pixel(x, y) != expected) ++wrong;
      // Counts changes from one pixel to the next in scan order, not different colours; a backdrop
      // of a single colour would stay far below the limit only if the picture's edges added few
      // changes, so the limit is set against the bars as a whole.
      if (!inPicture && !(expected == last)) ++distinct;
      last = expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(distinct, 100);  // the bars are not one colour
}

}  // namespace
}  // namespace lumio::test
