// The slide-show engine's own state: the current step of the ten-state machine, the counters
// that let the next run continue where this one stopped, the display timing and the idle
// animation.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace lumio {

// The states of SlideShowTick. 5 to 8 exist only as numbers and do nothing.
enum class EngineStep : int {
  Start = 0,         // centre the icon, take the start tick
  BeginShow = 1,     // choose the search path and start its walk
  FirstPicture = 2,  // pass over the continued count, find the first picture to show
  NextPicture = 3,   // prepare the next picture
  WaitAndShow = 4,   // wait for the interval, then present
  IdleIcon = 9,      // bounce the icon until the saver ends
};

inline constexpr int kIconSide = 32;
// Milliseconds of one tick that passing over the saved count may use (about 40 % of a tick).
inline constexpr uint32_t kPassOverBudgetMs = 20;
inline constexpr int kIconStep = 5;
inline constexpr int kIconBounceInset = 29;

struct IdleIcon {
  int x = 0, y = 0;
  int dx = kIconStep, dy = kIconStep;
};

struct EngineState {
  EngineStep state = EngineStep::Start;
  uint32_t startTick = 0;  // tick count of the last display, or of state 0
  IdleIcon icon;
  int found = 0;       // pictures and frames the dispatch handled in this show
  int skipTarget = 0;  // pictures at the start of the show passed over without being shown
  int position = 0;    // pictures passed in the current pass; saved as the path's count
  int maximum = 0;     // largest position of the run; saved as "max"
  bool shown = false;  // a picture has been displayed in this run
  // The show ended with a picture on screen: the idle animation starts once that picture has
  // had its interval, so the last picture is not replaced after a single tick.
  bool holdingLastPicture = false;
  int rejections = 0;  // walk entries turned away, counted across ticks (0..9)
  // A presenter step failed: the saver is to end. The window's timer turns it into a close
  // request.
  bool closeRequested = false;
};

}  // namespace lumio
