// One output of the show: a screen (today the one saver window) with the surface the idle icon
// is drawn on, the presenter that puts pictures on it, and its area.
#pragma once

#include "platform/display.h"
#include "present/presenter.h"

namespace lumio {

struct Output {
  Display* display = nullptr;      // null until a window exists
  Presenter* presenter = nullptr;  // null: pictures are not drawn
  OutputArea area;
};

}  // namespace lumio
