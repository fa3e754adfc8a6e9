/*
 * Turns the monitor setting and the monitor rectangles into shows with their areas, plus the areas
 * to keep black, and derives the settings each further show starts with.
 */
#include "shell/monitor_plan.h"

namespace lumio {

MonitorPlan PlanMonitors(int setting, std::span<const Rect> monitors, const Rect& primaryArea,
                         bool spanAllowed) {
  const std::vector<Rect> all =
      monitors.empty() ? std::vector<Rect>{primaryArea}
                       : std::vector<Rect>(monitors.begin(), monitors.end());
  // The cast keeps a number outside the enum as it is; such a value reaches the default case and
  // is planned like PrimaryOnly.
  auto mode = static_cast<MonitorMode>(setting);
  if (mode == MonitorMode::Span && !spanAllowed) mode = MonitorMode::PrimaryOnly;

  MonitorPlan plan;
  switch (mode) {
    case MonitorMode::ShowEach:
      for (const Rect& monitor : all) plan.shows.push_back(PlannedShow{{monitor}});
      break;
    case MonitorMode::SamePicture:
      plan.shows.push_back(PlannedShow{all});
      break;
    case MonitorMode::Span: {
      Rect around;
      for (const Rect& monitor : all) around = Union(around, monitor);
      plan.shows.push_back(PlannedShow{{around}});
      break;
    }
    case MonitorMode::PrimaryOnly:
    default:
      // A screen saver that leaves a monitor showing the desktop defeats its purpose: the
      // other monitors are covered in black.
      plan.shows.push_back(PlannedShow{{all.front()}});
      // The range is empty when there is one monitor, so nothing is blackened then.
      plan.black.assign(all.begin() + 1, all.end());
      break;
  }
  return plan;
}

Settings SettingsOfMonitorShow(const Settings& settings, int index) {
  Settings s = settings;
  if (index == 0) return s;
  for (int path = 1; path <= 3; ++path) {
    // For index 2, a count of 5 becomes 7 when continued is 1; otherwise the old count is ignored
    // and it becomes 2.
    int* count = s.CountOf(path);
    *count = (settings.continued == 1 ? *count : 0) + index;
  }
  s.continued = 1;
  return s;
}

}  // namespace lumio
