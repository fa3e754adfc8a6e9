// The full-screen saver on several monitors: the monitors the system reports, and the windows
// and shows the "monitors" setting puts on them beside the saver window.
#pragma once

#include <vector>

#include "platform/rect.h"
#include "shell/engine_commands.h"
#include "shell/win32/saver_module.h"

namespace lumio {

// The monitors in screen coordinates, the primary first.
std::vector<Rect> ListMonitors();

// Applies the "monitors" setting once the saver window and DirectDraw are set up: the saver
// window across all monitors (span), windows on the other monitors in black or with an output
// of the show (the same picture) or a show of their own.
void SetUpMonitors(SaverModule& module);

// Ends the other monitors' shows (their positions are not saved) and closes their windows.
void ReleaseMonitors(SaverModule& module);

// Hands a command to the saver window's show and to every other monitor's.
void SendSaverCommand(SaverModule& module, EngineCommand command);

// Ticks the other monitors' shows; true when one of them asks the saver to end.
bool TickOtherShows(SaverModule& module);

}  // namespace lumio
