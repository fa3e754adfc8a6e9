// The time line of one cross-fade. A fade of F milliseconds is cut into steps of kFadeStepMs
// from its start (40 steps a second); step k shows at k * kFadeStepMs with the weight
// k * kFadeStepMs * 256 / F (rounded down), and the step at F or later is the last one, with
// weight 256 (the new picture alone). The weight depends only on the time passed, so a late
// wake shows the step that is due rather than slowing the fade down, and a fade of 0 is a cut.
//
// How a front end drives it (the engine's own timer ticks every 50 ms, too slow for a fade):
// - Win32: while a fade runs, a second window timer with a period below kFadeStepMs (for
//   example USER_TIMER_MINIMUM, which the system rounds up to its tick of about 15.6 ms); at
//   each of its messages draw when StepAt(now) differs from the step last drawn; kill the timer
//   once Finished(now) has been drawn. A period below the step sees every step.
// - X11: poll with a timeout of the smaller of the time to the next engine tick and
//   MsUntilNextStep(now), and draw on waking as above.
// Ticks are the platform's millisecond tick count; the difference wraps like it.
#pragma once

#include <cstdint>

namespace lumio {

inline constexpr int kFadeStepMs = 25;
inline constexpr int kMaxFadeMs = 5000;

class FadeSchedule {
 public:
  // fadeMs is clamped to 0..kMaxFadeMs.
  FadeSchedule(uint32_t startTick, int fadeMs);

  // The step due at now: 0 at the start, LastStep() from the fade's end on.
  int StepAt(uint32_t now) const;
  int LastStep() const;
  // The weight of the new picture at now, 0..256 (BlendFrames' weight); never decreases.
  int WeightAt(uint32_t now) const;
  bool Finished(uint32_t now) const { return Elapsed(now) >= fadeMs_; }
  // Milliseconds from now to the next step (1 or more), 0 once the last step is due.
  uint32_t MsUntilNextStep(uint32_t now) const;
  int FadeMs() const { return fadeMs_; }

 private:
  uint32_t Elapsed(uint32_t now) const { return now - startTick_; }
  uint32_t startTick_;
  uint32_t fadeMs_;
};

}  // namespace lumio
