// The slide-show engine as the saver window drives it: creation, one step per timer tick, and
// destruction. The front end owns the settings: it loads them, hands the engine a copy at
// creation and saves what the engine reports at destruction.
#pragma once

#include <string>

#include "shell/engine_commands.h"
#include "shell/saver_context.h"

namespace lumio {

// What a run leaves for the settings file.
struct ShowReport {
  bool shown = false;  // a picture was displayed
  int activePath = 0;  // 0..3
  int position = 0;    // of the active path
  int maximum = 0;     // the largest position of the run
  std::string last;    // the last-file text
  int seed = 0;        // of the shuffled pass in progress ("order" 1), else the one loaded
};

// The window's creation handling, once the front end has set up the outputs (display,
// presenter, size): the engine takes settings, each output's whole area becomes its previous
// picture rectangle, and the engine starts over in state 0.
void OnSaverCreate(SaverContext& ctx, Settings settings);

// A new size of an output (window mode, the DirectDraw display mode): SW, SH and the previous
// picture rectangle follow it.
void OnOutputResize(Output& output, int width, int height);

// One step of the state machine; called by the 50 ms timer.
void SlideShowTick(SaverContext& ctx);

// The one way input reaches the engine. False when the engine cannot act on the command (there
// is no earlier picture to go back to). End sets closeRequested for the front end.
bool OnSaverCommand(SaverContext& ctx, EngineCommand command);

// The window's destruction handling: open searches and files are closed, the buffer slots
// released, and the run's report handed back for the front end to save.
ShowReport OnSaverDestroy(SaverContext& ctx);

// Puts a report into the settings to save: the last-file text, "active" and "max", and, after a
// run that showed a picture, the position as the active path's count.
void RecordShowReport(const ShowReport& report, Settings& settings);

// True once the engine has reached the idle animation, which it never leaves.
bool IsShowingIdleIcon(const SaverContext& ctx);

}  // namespace lumio
