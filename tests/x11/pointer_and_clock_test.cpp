#include <gtest/gtest.h>

#include "shell/x11/pointer_anchor.h"
#include "shell/x11/tick_schedule.h"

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

TEST(TickSchedule, FiftyMillisecondsApartAndNeverRepeatedWhenLate) {
  EXPECT_EQ(MillisecondsUntil(1050, 1000), 50);
  EXPECT_EQ(MillisecondsUntil(1000, 1000), 0);
  EXPECT_EQ(MillisecondsUntil(1000, 1200), 0);
  EXPECT_EQ(NextTickDue(1000, 1003), 1050u);
  // A tick that took 300 ms: the next runs at once, not six times in a row.
  EXPECT_EQ(NextTickDue(1000, 1300), 1300u);
  EXPECT_EQ(NextTickDue(1300, 1301), 1350u);
  // Across the tick count's wrap-around.
  EXPECT_EQ(NextTickDue(0xFFFFFFF0u, 0xFFFFFFF2u), 0x22u);
  EXPECT_EQ(MillisecondsUntil(0x22u, 0xFFFFFFF2u), 0x30);
}

}  // namespace
}  // namespace lumio::test
