/*
 * Checks rectangle arithmetic on left, top, right and bottom edges: a union takes the outermost
 * edges, a clip cuts to a surface's width and height, and a dirty area gathers rectangles until it
 * is taken.
 */
#include "platform/rect.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

TEST(RectTest, AnEmptyRectangleAddsNothingToAUnion) {
  struct Case {
    Rect a, b, expected;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, {15, 5, 30, 12}, {10, 5, 30, 20}},
      {{}, {15, 5, 30, 12}, {15, 5, 30, 12}},
      {{15, 5, 30, 12}, {}, {15, 5, 30, 12}},
      {{40, 40, 40, 50}, {0, 0, 4, 4}, {0, 0, 4, 4}},  // no width: empty wherever it lies
      {{}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Union(c.a, c.b), c.expected);
}

TEST(RectTest, ClipKeepsThePartInsideTheSurface) {
  EXPECT_EQ(Clip({-5, -5, 10, 700}, 640, 480), (Rect{0, 0, 10, 480}));
  EXPECT_EQ(Clip({600, 10, 700, 20}, 640, 480), (Rect{600, 10, 640, 20}));
  // The left edge 650 lies beyond the width 640, so the result is the default rectangle, not an
  // inverted one.
  EXPECT_EQ(Clip({650, 10, 700, 20}, 640, 480), Rect{});
}

TEST(RectTest, TheDirtyAreaGrowsUntilItIsTaken) {
  DirtyArea dirty;
  dirty.Add({10, 10, 20, 20});
  dirty.Add({30, 0, 40, 5});
  EXPECT_EQ(dirty.Area(), (Rect{10, 0, 40, 20}));
  EXPECT_EQ(dirty.Take(), (Rect{10, 0, 40, 20}));
  EXPECT_TRUE(IsEmpty(dirty.Area()));
  dirty.Add({1, 2, 3, 4});
  EXPECT_EQ(dirty.Take(), (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace lumio
