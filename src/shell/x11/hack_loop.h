// The run of lumio-x11: the engine on a real 50 ms clock, the process asleep in poll on the X
// connection and the stop signals between ticks.
#pragma once

#include <functional>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_window.h"
#include "shell/monitor_shows.h"
#include "shell/saver_context.h"

namespace lumio {

enum class HackEnd {
  Signal,   // SIGTERM, SIGINT or SIGHUP
  Input,    // a key, a click or a mouse movement in a window of its own
  Closed,   // the window manager closed the window, or its owner destroyed it
};

// Runs the show created in ctx (display is ctx's display, drawing into window) until it ends.
// With monitors (a full-screen window over several monitors) the outputs keep their monitors'
// sizes and the other shows run beside ctx; without, ctx's one output follows the window's
// size. stopFd is the descriptor of CatchStopSignals. With trace, one line per picture shown
// goes to standard error. nothingToShow is called once when the show reaches the idle icon
// without having shown a picture.
HackEnd RunHack(SaverContext& ctx, const MonitorShows* monitors, X11Window& window,
                X11Display& display, int stopFd, bool trace,
                const std::function<void()>& nothingToShow);

}  // namespace lumio
