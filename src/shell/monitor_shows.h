// The shows of one display that covers several monitors (lumio-x11's full-screen window,
// lumio-show's framebuffer), as the "monitors" setting plans them: every monitor drawn through
// its own region of the display, the black ones filled once.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/display_region.h"
#include "present/gdi_presenter.h"
#include "shell/saver_context.h"

namespace lumio {

struct MonitorShows {
  std::vector<std::unique_ptr<DisplayRegion>> regions;
  std::vector<std::unique_ptr<DisplayPresenter>> presenters;
  // The shows after the first one (a show of its own on each monitor); the first is the
  // caller's, and only its report is saved.
  std::vector<std::unique_ptr<SaverContext>> others;
};

// Sets the outputs of first (a new show) and of the other shows on their monitors of screen
// (monitors in its coordinates, the primary first; empty: the whole width x height is one) and
// runs the creation handling of each with settings.
MonitorShows CreateMonitorShows(SaverContext& first, ClippedDisplay& screen, int width,
                                int height, std::span<const Rect> monitors,
                                const Settings& settings);

}  // namespace lumio
