// The slide-show engine as the saver window drives it: creation, one step per 50 ms timer tick,
// and destruction.
#pragma once

#include "shell/saver_context.h"

namespace lumio {

// The window's creation handling: the client area becomes SW x SH and the previous picture
// rectangle, the settings are loaded, and the engine starts over in state 0.
void OnSaverCreate(SaverContext& ctx, int clientWidth, int clientHeight);

// A new client area (window mode): SW, SH and the previous picture rectangle follow it.
void OnSaverResize(SaverContext& ctx, int clientWidth, int clientHeight);

// One step of the state machine; called by the 50 ms timer.
void SlideShowTick(SaverContext& ctx);

// The window's destruction handling: after a run that showed a picture the position becomes
// the active path's count; "active" and "max" are set and the settings saved; open searches
// and files are closed and the buffer slots released.
void OnSaverDestroy(SaverContext& ctx);

// True once the engine has reached the idle animation, which it never leaves.
bool IsShowingIdleIcon(const SaverContext& ctx);

}  // namespace lumio
