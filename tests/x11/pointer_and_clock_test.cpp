#include <gtest/gtest.h>

#include "shell/x11/tick_schedule.h"

namespace lumio::test {
namespace {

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
