// One output of the show: a screen (the saver window, or one monitor of several) with the
// surface the idle icon is drawn on, the presenter that puts pictures on it, its area, the slot
// of the picture zoomed for its size and the idle icon that bounces on it.
#pragma once

#include "base/slots.h"
#include "shell/engine_state.h"
#include "platform/display.h"
#include "present/presenter.h"

namespace lumio {

struct Output {
  Display* display = nullptr;      // null until a window exists
  Presenter* presenter = nullptr;  // null: pictures are not drawn
  OutputArea area;
  // Only its SlotId::Scaled is used: the scalers' output for this output's size.
  BufferSlots scaled;
  // The picture to show zoomed for this output (in scaled, or the working image itself); null
  // when there is none.
  uint8_t* picture = nullptr;
  IdleIcon icon;
};

// Points output at the front end's display and presenter (null: none), with its size.
inline void AttachOutput(Output& output, Display* display, Presenter* presenter, int width,
                         int height) {
  output.display = display;
  output.presenter = presenter;
  output.area = OutputArea{width, height, Rect{}};
}

}  // namespace lumio
