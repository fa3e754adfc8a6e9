// One output of the show: a screen (today the saver window) with the surface the idle icon is
// drawn on, the presenter that puts pictures on it, its area, and the slot of the picture
// zoomed for its size.
#pragma once

#include "base/slots.h"
#include "platform/display.h"
#include "present/presenter.h"

namespace lumio {

struct Output {
  Display* display = nullptr;      // null until a window exists
  Presenter* presenter = nullptr;  // null: pictures are not drawn
  OutputArea area;
  // Only its SlotId::Scaled is used: the scalers' output for this output's size.
  BufferSlots scaled;
};

// Points output at the front end's display and presenter (null: none), with its size.
inline void AttachOutput(Output& output, Display* display, Presenter* presenter, int width,
                         int height) {
  output.display = display;
  output.presenter = presenter;
  output.area = OutputArea{width, height, Rect{}};
}

}  // namespace lumio
