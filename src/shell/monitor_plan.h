// Which monitor shows what under the "monitors" setting: the one rule the Windows module,
// lumio-x11 and lumio-show follow when the show runs full screen. A window, a preview and a
// window of a host always hold one show and use no plan.
#pragma once

#include <span>
#include <vector>

#include "platform/rect.h"
#include "settings/settings.h"

namespace lumio {

// The values of "monitors".
enum class MonitorMode : int {
  PrimaryOnly = 0,  // one show on the primary monitor, every other monitor black
  ShowEach = 1,     // a show of its own on each monitor
  SamePicture = 2,  // one show with the same picture on every monitor
  Span = 3,         // one show over the rectangle around all monitors
};

// One show of the plan and the areas it shows on, its first output first (where the caption's
// zoom text and the saved position come from).
struct PlannedShow {
  std::vector<Rect> outputs;
};

struct MonitorPlan {
  std::vector<PlannedShow> shows;  // never empty; the first one is the primary monitor's
  std::vector<Rect> black;         // monitors that show nothing but black
};

// monitors lists the screen's monitors, the primary first, in the screen's coordinates (an
// empty list stands for one monitor of primaryArea). With spanAllowed false (DirectDraw, whose
// display mode set-up covers the primary monitor alone) Span falls back to PrimaryOnly.
MonitorPlan PlanMonitors(int setting, std::span<const Rect> monitors, const Rect& primaryArea,
                         bool spanAllowed);

// The settings of show number index (from 0) of a ShowEach plan: every show but the first
// starts index pictures further on, so that no two monitors start with the same picture; the
// first keeps the settings as they are, and it is the one whose position is saved.
Settings SettingsOfMonitorShow(const Settings& settings, int index);

}  // namespace lumio
