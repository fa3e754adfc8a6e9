#include "shell/pointer_anchor.h"

#include <gtest/gtest.h>

namespace lumio::test {
namespace {

TEST(PointerAnchor, EndsOnlyBeyondTenPixelsFromTheFirstPosition) {
  struct Case {
    int dx, dy;
    bool ends;
  };
  const Case cases[] = {{0, 0, false}, {6, 8, false}, {-10, 0, false}, {7, 8, true},
                        {0, -11, true}, {-8, 7, true}};
  for (const Case& c : cases) {
    PointerAnchor anchor;
    EXPECT_FALSE(anchor.MovedTooFar(500, 400));  // the first position only sets the anchor
    EXPECT_EQ(anchor.MovedTooFar(500 + c.dx, 400 + c.dy), c.ends) << c.dx << "," << c.dy;
  }
  // Measured from the anchor, not from the last position: small steps add up.
  PointerAnchor anchor;
  anchor.MovedTooFar(0, 0);
  EXPECT_FALSE(anchor.MovedTooFar(5, 0));
  EXPECT_FALSE(anchor.MovedTooFar(10, 0));
  EXPECT_TRUE(anchor.MovedTooFar(11, 0));
}

}  // namespace
}  // namespace lumio::test
