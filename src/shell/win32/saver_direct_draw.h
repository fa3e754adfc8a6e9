// DirectDraw for the full-screen saver window: set up once the window is shown, released when
// it is destroyed.
#pragma once

#include "shell/win32/saver_module.h"

namespace lumio {

// When DirectDraw is wanted: runs the set-up on the saver window. Ready, it presents from now
// on and SW x SH follow the display mode; a missing library leaves the run to GDI (and
// DirectDraw no longer wanted); any later failure destroys the window, which ends the saver.
void SetUpSaverDirectDraw(SaverModule& module);

// Restores the display mode and releases the surfaces, the object and the library.
void ReleaseSaverDirectDraw(SaverModule& module);

}  // namespace lumio
