// Everything the saver keeps for the length of a run, in one object passed explicitly: the
// platform and display it works through, the settings record, the buffer slots, and the state
// of the engine, the folder walk and the dispatch. The Windows module keeps exactly one; tests
// and tools make their own.
#pragma once

#include "base/slots.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "present/direct_draw_presenter.h"
#include "settings/settings.h"
#include "shell/dispatch_state.h"
#include "shell/engine_state.h"
#include "shell/walk_state.h"

namespace lumio {

struct SaverContext {
  explicit SaverContext(Platform& p) : platform(p) {}
  SaverContext(const SaverContext&) = delete;
  SaverContext& operator=(const SaverContext&) = delete;

  Platform& platform;
  Display* display = nullptr;  // the saver window's surface; null until a window exists
  // DirectDraw once set up (full screen with "ddraw" on); null while GDI presents.
  DirectDrawSession* directDraw = nullptr;
  Settings settings;
  BufferSlots slots;

  // The saver window's client area: the display width SW and height SH, and the rectangle of
  // the picture (or icon) drawn last, which the next drawing erases.
  int screenWidth = 0;   // SW
  int screenHeight = 0;  // SH
  Rect previous;

  EngineState engine;
  WalkState walk;
  DispatchState dispatch;
};

}  // namespace lumio
