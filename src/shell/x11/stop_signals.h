// SIGTERM (how XScreenSaver stops its hacks), SIGINT and SIGHUP, turned into a readable file
// descriptor, so the show's poll wakes up and the run ends normally, saving its position.
#pragma once

namespace lumio {

// Installs the handlers; the descriptor to poll, or -1 when no pipe could be made.
int CatchStopSignals();

// Whether a stop signal has arrived.
bool StopRequested();

}  // namespace lumio
