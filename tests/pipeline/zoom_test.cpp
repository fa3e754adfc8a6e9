#include "pipeline/zoom.h"

#include <gtest/gtest.h>

#include "picture_maker.h"
#include "pipeline/scalers.h"

namespace lumio {
namespace {

struct ZoomCase {
  int width, height;
  int screenWidth, screenHeight;
  int stretch, full, shrink;
  int resultWidth, resultHeight;
  const char* caption;
  bool unchanged;  // the picture itself comes back
};

template <size_t N>
void CheckZoomCases(const ZoomCase (&cases)[N]) {
  for (const ZoomCase& c : cases) {
    std::vector<uint8_t> picture = test::MakePicture24(c.width, c.height, [](int x, int y) {
      return test::Colour{uint8_t(x), uint8_t(y), 50};
    });
    BufferSlots slots;
    std::string caption = "unset";
    uint8_t* result = SelectZoom(slots, picture.data(), c.screenWidth, c.screenHeight,
                                 c.stretch, c.full, c.shrink, caption);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stretch " << c.stretch
                                    << " full " << c.full << " shrink " << c.shrink);
    ASSERT_NE(result, nullptr);
    const PictureHeader header(result);
    EXPECT_EQ(header.Width(), c.resultWidth);
    EXPECT_EQ(header.Height(), c.resultHeight);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(result == picture.data(), c.unchanged);
  }
}

TEST(SelectZoom, ChoosesTheRatioFitOrOwnSize) {
  const ZoomCase cases[] = {
      // Ratio 5 gives 496 x 496, too tall; 9/2 gives 446 x 446.
      {100, 100, 640, 480, 5, 0, 0, 446, 446, " x4.46", false},
      {100, 100, 640, 480, 3, 0, 0, 298, 298, " x2.98", false},
      // 9/2 has no threshold: full keeps the fixed ratio.
      {100, 100, 640, 480, 5, 1, 0, 446, 446, " x4.46", false},
      // 5 and 9/2 do not fit, 4 does (597 x 477); its threshold 4 is below stretch 5.
      {150, 120, 640, 480, 5, 1, 0, 600, 480, " x4.00", false},
      {150, 120, 640, 480, 5, 0, 0, 597, 477, " x3.98", false},
      // At stretch 4 the threshold 4 is not below the stretch level.
      {100, 100, 640, 480, 4, 1, 0, 397, 397, " x3.97", false},
      {130, 120, 640, 480, 5, 1, 0, 520, 480, " x4.00", false},
      {100, 100, 640, 480, 1, 0, 0, 100, 100, " x1.00", true},
      {100, 100, 640, 480, 1, 1, 0, 100, 100, " x1.00", true},
      // No ratio from 2 down fits (5/4 gives 624 x 499); the picture fits, full fits it.
      {500, 400, 640, 480, 2, 1, 0, 600, 480, " x1.20", false},
      {500, 400, 640, 480, 2, 0, 0, 500, 400, " x1.00", true},
      // Relatively narrower area: tw = 640, th = 500 * 640 / 1000.
      {1000, 500, 640, 480, 1, 0, 1, 640, 320, " x0.64", false},
      {1000, 500, 640, 480, 5, 0, 0, 1000, 500, " x1.00", true},
      {1000, 1000, 500, 500, 1, 0, 1, 500, 500, " x0.50", false},
      // Equal to the area: FitToScreen returns it.
      {640, 480, 640, 480, 3, 1, 0, 640, 480, " x1.00", true},
      {1, 1, 640, 480, 5, 0, 0, 1, 1, " x1.00", false},
      // The aspect fit keeps at least one column.
      {1, 2000, 640, 480, 5, 0, 1, 1, 480, " x1.00", false},
      // Taller than the area in one direction only, wider in the other.
      {700, 100, 640, 480, 5, 1, 1, 640, 91, " x0.92", false},
  };
  CheckZoomCases(cases);
}

// Under "full" every threshold ratio is kept at the stretch level equal to its threshold and
// fitted to the screen one level above: square pictures for which that ratio is the first to
// fit 640 x 480 below 480 rows, so keeping and fitting give different sizes.
TEST(SelectZoom, FullFitsTheScreenOnlyAboveTheRatiosThreshold) {
  const ZoomCase cases[] = {
      {120, 120, 640, 480, 4, 1, 0, 477, 477, " x3.98", false},  // 4 kept
      {120, 120, 640, 480, 5, 1, 0, 480, 480, " x4.00", false},  // 4 fitted
      {137, 137, 640, 480, 4, 1, 0, 477, 477, " x3.49", false},  // 7/2 kept
      {137, 137, 640, 480, 5, 1, 0, 480, 480, " x3.51", false},  // 7/2 fitted
      {160, 160, 640, 480, 3, 1, 0, 478, 478, " x2.99", false},  // 3 kept
      {160, 160, 640, 480, 4, 1, 0, 480, 480, " x3.00", false},  // 3 fitted
      {175, 175, 640, 480, 3, 1, 0, 479, 479, " x2.74", false},  // 11/4 kept
      {175, 175, 640, 480, 4, 1, 0, 480, 480, " x2.75", false},  // 11/4 fitted
      {192, 192, 640, 480, 3, 1, 0, 478, 478, " x2.49", false},  // 5/2 kept
      {192, 192, 640, 480, 4, 1, 0, 480, 480, " x2.50", false},  // 5/2 fitted
      {213, 213, 640, 480, 3, 1, 0, 478, 478, " x2.25", false},  // 9/4 kept
      {213, 213, 640, 480, 4, 1, 0, 480, 480, " x2.26", false},  // 9/4 fitted
      {240, 240, 640, 480, 2, 1, 0, 479, 479, " x2.00", false},  // 2 kept
      {240, 240, 640, 480, 3, 1, 0, 480, 480, " x2.00", false},  // 2 fitted
      {274, 274, 640, 480, 2, 1, 0, 478, 478, " x1.75", false},  // 7/4 kept
      {274, 274, 640, 480, 3, 1, 0, 480, 480, " x1.76", false},  // 7/4 fitted
      {320, 320, 640, 480, 2, 1, 0, 479, 479, " x1.50", false},  // 3/2 kept
      {320, 320, 640, 480, 3, 1, 0, 480, 480, " x1.50", false},  // 3/2 fitted
      {384, 384, 640, 480, 2, 1, 0, 479, 479, " x1.25", false},  // 5/4 kept
      {384, 384, 640, 480, 3, 1, 0, 480, 480, " x1.25", false},  // 5/4 fitted
  };
  CheckZoomCases(cases);
}

TEST(SelectZoom, APictureWithoutPixelsIsShownAsItIs) {
  std::vector<uint8_t> picture(54, 0);
  picture[28] = 24;  // 0 x 0, 24 bits
  BufferSlots slots;
  std::string caption;
  EXPECT_EQ(SelectZoom(slots, picture.data(), 640, 480, 5, 1, 1, caption), picture.data());
  EXPECT_EQ(caption, " x1.00");
}

std::vector<uint8_t> BytesOf(const uint8_t* picture) {
  return {picture, picture + PictureView(picture).TotalSize()};
}

// "smooth" 1 makes every reduction area-weighted: the bytes are ResampleSmooth's, and "smooth"
// 0 keeps the two-tap bytes; enlargements stay two-tap under both.
TEST(SelectZoom, SmoothReductionsAreResampleSmoothsAndEnlargementsStayTwoTap) {
  // Fine stripes, where the two filters differ most.
  std::vector<uint8_t> picture = test::MakePicture24(301, 203, [](int x, int y) {
    return test::Colour{uint8_t((x % 3) * 120), uint8_t((y % 2) * 200), uint8_t(x * y)};
  });
  const auto reference = [&](bool smooth, int w, int h) {
    BufferSlots slots;
    return BytesOf(smooth ? ResampleSmooth(slots, picture.data(), 301, 203, w, h)
                          : ResampleBilinear(slots, picture.data(), 301, 203, w, h));
  };
  struct Case {
    const char* what;
    int screenWidth, screenHeight, stretch, full, shrink;
    int fitWidth, fitHeight;
    bool reduced;
  };
  const Case cases[] = {
      {"shrink", 120, 90, 1, 0, 1, 120, 80, true},
      {"full fit, enlarged", 700, 500, 4, 1, 0, 700, 472, false},
  };
  for (const Case& c : cases) {
    for (int smooth : {0, 1}) {
      BufferSlots slots;
      std::string caption;
      const uint8_t* result = SelectZoom(slots, picture.data(), c.screenWidth, c.screenHeight,
                                         c.stretch, c.full, c.shrink, caption, smooth);
      ASSERT_NE(result, nullptr) << c.what;
      EXPECT_EQ(BytesOf(result), reference(smooth == 1 && c.reduced, c.fitWidth, c.fitHeight))
          << c.what << ", smooth " << smooth;
    }
  }
  BufferSlots slots;
  EXPECT_EQ(BytesOf(FitToScreen(slots, picture.data(), 150, 150, 1)), reference(true, 150, 101));
  EXPECT_NE(reference(true, 120, 80), reference(false, 120, 80));
}

TEST(ZoomCaption, ShowsTheLargerRoundedUpFactorWithTwoDecimals) {
  struct Case {
    int width, height, resultWidth, resultHeight;
    const char* caption;
  };
  const Case cases[] = {
      {100, 100, 250, 250, " x2.50"}, {100, 100, 100, 100, " x1.00"},
      {100, 100, 50, 50, " x0.50"},   {3, 3, 1, 1, " x0.34"},
      {100, 10, 101, 10, " x1.01"},   {10, 100, 10, 101, " x1.01"},
      {7, 7, 31, 31, " x4.43"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoomCaption(c.width, c.height, c.resultWidth, c.resultHeight), c.caption)
        << c.resultWidth;
}

TEST(AspectFit, FormsItsProductsWithoutOverflow) {
  // 70000 * 70000 does not fit 32 bits.
  const FitSize fit = AspectFit(70000, 35000, 70000, 70000);
  EXPECT_EQ(fit.width, 70000);
  EXPECT_EQ(fit.height, 35000);
  const FitSize tall = AspectFit(35000, 70000, 70000, 70000);
  EXPECT_EQ(tall.width, 35000);
  EXPECT_EQ(tall.height, 70000);
}

}  // namespace
}  // namespace lumio
