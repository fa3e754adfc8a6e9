// The slide-show engine's own state: the current step of the six-state machine, the counters
// that let the next run continue where this one stopped and the display timing (the idle
// icon of each output is the output's).
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "shell/show_history.h"
#include "shell/walk_state.h"

namespace lumio {

// The six states of SlideShowTick, numbered as the saver has always numbered them (5 to 8 are
// not used).
enum class EngineStep : int {
  Start = 0,         // centre the icon, take the start tick
  BeginShow = 1,     // choose the search path and start its walk
  FirstPicture = 2,  // pass over the continued count, find the first picture to show
  NextPicture = 3,   // prepare the next picture
  WaitAndShow = 4,   // wait for the interval, then present
  IdleIcon = 9,      // bounce the icon until the saver ends
};

// The period of the timer that calls SlideShowTick, in every front end.
inline constexpr uint32_t kTickPeriodMs = 50;
// Milliseconds of one tick that passing over the saved count may use: 40 % of a tick.
inline constexpr uint32_t kPassOverBudgetMs = kTickPeriodMs * 2 / 5;

inline constexpr int kIconSide = 32;
inline constexpr int kIconStep = 5;
inline constexpr int kIconBounceInset = 29;

struct IdleIcon {
  int x = 0, y = 0;
  int dx = kIconStep, dy = kIconStep;
};

struct EngineState {
  EngineStep state = EngineStep::Start;
  uint32_t startTick = 0;  // tick count of the last display, or of state 0
  int found = 0;       // pictures and frames the dispatch handled in this show
  int skipTarget = 0;  // pictures at the start of the show passed over without being shown
  int position = 0;    // pictures passed in the current pass; saved as the path's count
  int maximum = 0;     // largest position of the run; saved as "max"
  bool shown = false;  // a picture has been displayed in this run
  WalkEntry onScreen;  // the picture displayed last
  int presentations = 0;  // pictures put on screen in this run, those looked back at too
  // The show ended with a picture on screen: the idle animation starts once that picture has
  // had its interval, so the last picture is not replaced after a single tick.
  bool holdingLastPicture = false;
  // Walk calls that answered "call again" (a file or folder turned away, a folder entered or
  // left), counted across ticks and set back to 0 when they reach 10 (0..9).
  int rejections = 0;
  // The picture on screen stays until the Pause command comes again.
  bool paused = false;
  // The Next command came: the prepared picture is shown on the next tick.
  bool showNow = false;
  // Pictures to go back to, with "keys" 1.
  ShowHistory history;
  // The saver is to end (the End command, or a failed presenter step); the front end turns it
  // into a close request of its window.
  bool closeRequested = false;
};

}  // namespace lumio
