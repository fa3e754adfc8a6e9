// The show: everything the saver keeps for the length of a run, in one object passed
// explicitly. The show itself (the platform it works through, its copy of the settings, the
// decoding slots, the state of the engine, the folder walk and the dispatch) and its list of
// outputs, the screens it shows on. The Windows module keeps exactly one; tests and tools make
// their own.
#pragma once

#include <vector>

#include "base/slots.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "shell/dispatch_state.h"
#include "shell/engine_state.h"
#include "shell/passed_over.h"
#include "shell/show_output.h"
#include "shell/walk_state.h"

namespace lumio {

struct SaverContext {
  explicit SaverContext(Platform& p) : platform(p) {}
  SaverContext(const SaverContext&) = delete;
  SaverContext& operator=(const SaverContext&) = delete;

  Platform& platform;
  Settings settings;  // the front end's, handed over at creation
  BufferSlots slots;

  // The saver window, or the monitors of a show with the same picture on each. Every output
  // has the picture zoomed for its own size and an idle icon of its own; the first output's
  // zoom text goes into the caption.
  std::vector<Output> outputs = std::vector<Output>(1);

  EngineState engine;
  WalkState walk;
  DispatchState dispatch;
  // Told of every file passed over; none by default.
  PassedOverListener passedOver;
};

}  // namespace lumio
