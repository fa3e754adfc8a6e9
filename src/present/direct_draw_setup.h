// Setting DirectDraw up for the full-screen saver: the library, exclusive control of the
// display, a display mode of 16, 24 or 32 bits, the primary surface and an off-screen surface
// of the screen's size. Every failing step is logged (diagnostics_log.h) under its name.
#pragma once

#include "platform/platform.h"
#include "present/direct_draw_device.h"
#include "present/format16.h"

namespace lumio {

enum class DirectDrawOutcome {
  Ready,          // DirectDraw presents from now on
  UseGdi,         // GDI presents for the whole run
  DestroyWindow,  // a step failed after the library was found: the saver window goes
};

struct DirectDrawSetUp {
  DirectDrawOutcome outcome = DirectDrawOutcome::UseGdi;
  // 1 when ready or when the display's depth leaves the run to GDI; 0 after a failure, or the
  // enumeration's own code when listing the display modes failed.
  uint32_t result = 0;
  // The library or its creation function is missing: DirectDraw is no longer wanted.
  bool libraryMissing = false;
  // SW and SH from now on: the display mode's size once it was read.
  int screenWidth = 0, screenHeight = 0;
  int depth = 0;    // bits per pixel of the display mode in use
  Format16 format;  // on a 16-bit display
};

// Runs the steps on device, logging through platform. clientWidth x clientHeight and
// screenDepth describe the saver window as created. A desktop of fewer than 16 bits is
// switched to the mode DisplayModeChoice picks from the driver's list; when there is none, or
// the depth is not 16, 24 or 32, the device is released again (ReleaseForGdi) and GDI draws
// on the display's full size.
DirectDrawSetUp SetUpDirectDraw(DirectDrawDevice& device, Platform& platform, int clientWidth,
                                int clientHeight, int screenDepth);

}  // namespace lumio
