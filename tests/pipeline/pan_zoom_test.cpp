#include "pipeline/pan_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

namespace lumio::test {
namespace {

struct Size {
  int width, height;
};

constexpr Size kPictures[] = {{1, 1},       {1, 1000},    {1000, 1},  {3, 7},       {641, 479},
                              {4000, 3000}, {1920, 1080}, {17, 4096}, {2001, 1125}, {65535, 2}};
constexpr Size kAreas[] = {{1920, 1080}, {1080, 1920}, {1366, 768}, {7, 5}, {1, 1}};

// The largest view of the area's aspect in the picture, in view units.
SourceView Largest(Size picture, Size area) {
  const int64_t w = int64_t{picture.width} * kViewUnit, h = int64_t{picture.height} * kViewUnit;
  if (int64_t{picture.width} * area.height > int64_t{picture.height} * area.width) {
    return {0, 0, h * area.width / area.height, h};
  }
  return {0, 0, w, w * area.height / area.width};
}

// Every frame of a 10 s interval at 30 frames a second, and times before and after it, over
// odd sizes and aspects and many seeds: each view lies inside the picture, keeps the area's
// aspect, is a few per cent smaller than the largest view, and moves by steady small steps.
TEST(PanZoom, EveryViewOfEveryFrameStaysInsideThePicture) {
  constexpr int64_t kDurationMs = 10000;
  constexpr int kFrames = 300;
  for (Size picture : kPictures) {
    for (Size area : kAreas) {
      const SourceView largest = Largest(picture, area);
      for (uint32_t seed = 0; seed < 40; ++seed) {
        const PanZoomPlan plan =
            PlanPanZoom(picture.width, picture.height, area.width, area.height, seed * 7919u);
        SourceView previous = PanZoomViewAt(plan, -500, kDurationMs);
        for (int frame = 0; frame <= kFrames + 3; ++frame) {
          const SourceView v = PanZoomViewAt(plan, frame * kDurationMs / kFrames, kDurationMs);
          const auto where = [&] {
            return ::testing::Message()
                   << picture.width << "x" << picture.height << " in " << area.width << "x"
                   << area.height << " seed " << seed << " frame " << frame;
          };
          ASSERT_GE(v.x, 0) << where();
          ASSERT_GE(v.y, 0) << where();
          ASSERT_LE(v.x + v.width, int64_t{picture.width} * kViewUnit) << where();
          ASSERT_LE(v.y + v.height, int64_t{picture.height} * kViewUnit) << where();
          // Within the centred largest view, so the travel is a few per cent.
          const int64_t marginX = (int64_t{picture.width} * kViewUnit - largest.width) / 2;
          const int64_t marginY = (int64_t{picture.height} * kViewUnit - largest.height) / 2;
          ASSERT_GE(v.x, marginX) << where();
          ASSERT_LE(v.x + v.width, marginX + largest.width) << where();
          ASSERT_GE(v.y, marginY) << where();
          ASSERT_LE(v.y + v.height, marginY + largest.height) << where();
          ASSERT_GE(v.width * 1000, largest.width * (kPanZoomSmallView - 1)) << where();
          ASSERT_LE(v.width * 1000, largest.width * kPanZoomLargeView) << where();
          ASSERT_GE(v.height * 1000, largest.height * (kPanZoomSmallView - 1)) << where();
          // The area's aspect, within the few view units (of 1/65536 pixel) of rounding.
          ASSERT_NEAR(double(v.width) * area.height / area.width, double(v.height),
                      4.0 * (1.0 + double(area.height) / area.width))
              << where();
          // Steady: no frame moves the view by more than 1/300 of the largest view's size.
          const int64_t step = std::max({std::abs(v.x - previous.x), std::abs(v.y - previous.y),
                                         std::abs(v.width - previous.width)});
          ASSERT_LE(step, std::max(largest.width, largest.height) / kFrames + 2) << where();
          previous = v;
        }
        EXPECT_EQ(PanZoomViewAt(plan, kDurationMs + 1, kDurationMs).x, plan.end.x);
      }
    }
  }
}

bool Same(const SourceView& a, const SourceView& b) {
  return std::tie(a.x, a.y, a.width, a.height) == std::tie(b.x, b.y, b.width, b.height);
}

TEST(PanZoom, TheIntervalRunsFromTheStartToTheEndView) {
  const PanZoomPlan plan = PlanPanZoom(4000, 3000, 1920, 1080, 12345);
  EXPECT_TRUE(Same(PanZoomViewAt(plan, 0, 8000), plan.start));
  EXPECT_TRUE(Same(PanZoomViewAt(plan, -1, 8000), plan.start));
  EXPECT_TRUE(Same(PanZoomViewAt(plan, 8000, 8000), plan.end));
  EXPECT_TRUE(Same(PanZoomViewAt(plan, 99999, 8000), plan.end));
  EXPECT_TRUE(Same(PanZoomViewAt(plan, 500, 0), plan.start));
  const SourceView middle = PanZoomViewAt(plan, 4000, 8000);
  EXPECT_LE(std::abs(middle.x - (plan.start.x + plan.end.x) / 2), 1);
  EXPECT_LE(std::abs(middle.width - (plan.start.width + plan.end.width) / 2), 1);
}

// Seeds give different plans, each zooming in or out and travelling across the centre; the
// same seed gives the same plan.
TEST(PanZoom, SeedsChooseDifferentMotions) {
  std::set<std::tuple<int64_t, int64_t, int64_t>> starts;
  int zoomIns = 0;
  for (uint32_t seed = 0; seed < 64; ++seed) {
    const PanZoomPlan plan = PlanPanZoom(3000, 2000, 1920, 1080, seed);
    EXPECT_TRUE(Same(plan.start, PlanPanZoom(3000, 2000, 1920, 1080, seed).start));
    EXPECT_NE(plan.start.width, plan.end.width);
    if (plan.start.width > plan.end.width) ++zoomIns;
    starts.insert({plan.start.x, plan.start.y, plan.start.width});
    // The centres lie on opposite sides of the picture's centre (or on it).
    const int64_t cx = 1500 * kViewUnit;
    EXPECT_LE((plan.start.x + plan.start.width / 2 - cx) * (plan.end.x + plan.end.width / 2 - cx),
              0)
        << seed;
  }
  EXPECT_GT(starts.size(), 50u);
  EXPECT_GT(zoomIns, 16);
  EXPECT_LT(zoomIns, 48);
}

}  // namespace
}  // namespace lumio::test
