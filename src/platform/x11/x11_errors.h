// Protocol errors of the X connection, recorded instead of ending the process: a window that
// another program destroys (XScreenSaver ends its hacks that way) must let the show end
// cleanly and save its position.
#pragma once

namespace lumio {

// Installs the recording handler (once per process).
void RecordXErrors();
// Errors recorded so far; a caller compares counts around a request to see whether it failed.
unsigned long XErrorCount();
// Whether a request on the window failed because the window or drawable no longer exists.
bool XWindowLost(unsigned long window);

}  // namespace lumio
