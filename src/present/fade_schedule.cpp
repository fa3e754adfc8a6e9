/*
 * Derives step, weight and waiting time from the elapsed ticks alone, so calls may come late or be
 * skipped.
 */
#include "present/fade_schedule.h"

#include <algorithm>

namespace lumio {

FadeSchedule::FadeSchedule(uint32_t startTick, int fadeMs)
    : startTick_(startTick), fadeMs_(static_cast<uint32_t>(std::clamp(fadeMs, 0, kMaxFadeMs))) {}

int FadeSchedule::LastStep() const {
  return static_cast<int>((fadeMs_ + kFadeStepMs - 1) / kFadeStepMs);
}

int FadeSchedule::StepAt(uint32_t now) const {
  if (Finished(now)) return LastStep();
  return static_cast<int>(Elapsed(now) / kFadeStepMs);
}

// A zero-length fade is finished at once, so the division never sees 0. With 110 ms, tick 60 is
// step 2: 50 * 256 / 110 = 116.
int FadeSchedule::WeightAt(uint32_t now) const {
  if (Finished(now)) return 256;
  return static_cast<int>(static_cast<uint32_t>(StepAt(now)) * kFadeStepMs * 256 / fadeMs_);
}

uint32_t FadeSchedule::MsUntilNextStep(uint32_t now) const {
  if (Finished(now)) return 0;
  const uint32_t nextStepAt =
      std::min<uint32_t>((Elapsed(now) / kFadeStepMs + 1) * kFadeStepMs, fadeMs_);
  return nextStepAt - Elapsed(now);
}

}  // namespace lumio
