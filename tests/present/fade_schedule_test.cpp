#include "present/fade_schedule.h"

#include <gtest/gtest.h>

namespace lumio::test {
namespace {

struct WeightCase {
  int fadeMs;
  uint32_t elapsed;
  int step, weight;
};

TEST(FadeSchedule, StepsAndWeightsAlongTheFade) {
  const WeightCase cases[] = {
      {1000, 0, 0, 0},     {1000, 24, 0, 0},     {1000, 25, 1, 6},     {1000, 500, 20, 128},
      {1000, 999, 39, 249}, {1000, 1000, 40, 256}, {1000, 90000, 40, 256},
      {0, 0, 0, 256},      // a cut
      {30, 25, 1, 213},    {30, 29, 1, 213},     {30, 30, 2, 256},     // a last short step
      {9000, 4999, 199, 254}, {9000, 5000, 200, 256},  // capped at 5 s
      {-5, 0, 0, 256},
  };
  // A start just before the tick count wraps gives the same time line.
  for (uint32_t start : {0u, 123456u, 0xFFFFFFF0u}) {
    for (const WeightCase& c : cases) {
      const FadeSchedule fade(start, c.fadeMs);
      const uint32_t now = start + c.elapsed;
      EXPECT_EQ(fade.StepAt(now), c.step) << c.fadeMs << " at " << c.elapsed;
      EXPECT_EQ(fade.WeightAt(now), c.weight) << c.fadeMs << " at " << c.elapsed;
      EXPECT_EQ(fade.Finished(now), c.weight == 256) << c.fadeMs << " at " << c.elapsed;
    }
  }
}

// A front end that sleeps exactly MsUntilNextStep sees every step once, with weights that rise
// at 30 steps a second or more and end on 256 exactly at the fade's end.
TEST(FadeSchedule, SleepingUntilTheNextStepDrawsEveryStepSteadily) {
  for (int fadeMs : {1, 24, 25, 26, 333, 1000, 2500, 5000}) {
    const uint32_t start = 0xFFFFFF00u;
    const FadeSchedule fade(start, fadeMs);
    uint32_t now = start;
    int draws = 0, lastStep = -1, lastWeight = -1;
    while (true) {
      const int step = fade.StepAt(now);
      ASSERT_EQ(step, lastStep + 1) << fadeMs;
      const int weight = fade.WeightAt(now);
      ASSERT_GT(weight, lastWeight) << fadeMs;
      lastStep = step;
      lastWeight = weight;
      ++draws;
      const uint32_t sleep = fade.MsUntilNextStep(now);
      if (sleep == 0) break;
      ASSERT_LE(sleep, static_cast<uint32_t>(kFadeStepMs));
      now += sleep;
    }
    EXPECT_EQ(lastWeight, 256);
    EXPECT_EQ(now - start, static_cast<uint32_t>(fadeMs));
    EXPECT_EQ(lastStep, fade.LastStep());
    // Steps per second over the whole fade, the first frame (weight 0) not counted.
    EXPECT_GE((draws - 1) * 1000, 30 * fadeMs) << fadeMs;
  }
}

}  // namespace
}  // namespace lumio::test
