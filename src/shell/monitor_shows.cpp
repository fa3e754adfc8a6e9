/*
 * Carries out a monitor plan on one display: black areas are filled first, then each show gets its
 * outputs attached and is created. The caller's context serves as the first show, while the
 * returned MonitorShows owns the further contexts and every region and presenter.
 */
#include "shell/monitor_shows.h"

#include "shell/monitor_plan.h"
#include "shell/slide_show.h"

namespace lumio {
namespace {

void AttachRegion(MonitorShows& shows, ClippedDisplay& screen, Output& output,
                  const Rect& area) {
  // Regions and presenters are allocated one by one, so their addresses stay the same while the
  // vectors grow and when the shows are returned; the output is handed pointers to both.
  DisplayRegion& region =
      *shows.regions.emplace_back(std::make_unique<DisplayRegion>(screen, area));
  DisplayPresenter& presenter =
      *shows.presenters.emplace_back(std::make_unique<DisplayPresenter>(region));
  AttachOutput(output, &region, &presenter, area.right - area.left, area.bottom - area.top);
}

}  // namespace

MonitorShows CreateMonitorShows(SaverContext& first, ClippedDisplay& screen, int width,
                                int height, std::span<const Rect> monitors,
                                const Settings& settings) {
  const MonitorPlan plan = PlanMonitors(settings.monitors, monitors, Rect{0, 0, width, height},
                                        true);
  MonitorShows shows;
  for (const Rect& area : plan.black) screen.FillBlack(area);
  for (size_t i = 0; i < plan.shows.size(); ++i) {
    SaverContext& show = i == 0 ? first
                                : *shows.others.emplace_back(
                                      std::make_unique<SaverContext>(first.platform));
    const std::vector<Rect>& areas = plan.shows[i].outputs;
    show.outputs.resize(areas.size());
    for (size_t k = 0; k < areas.size(); ++k) {
      AttachRegion(shows, screen, show.outputs[k], areas[k]);
    }
    // Runs after the loop above, so creation finds every output of the show already attached.
    OnSaverCreate(show, SettingsOfMonitorShow(settings, static_cast<int>(i)));
  }
  return shows;
}

}  // namespace lumio
