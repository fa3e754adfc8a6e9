// The pictures a steered show ("keys" 1) can go back to: the last ones displayed, and while the
// user looks back, what the live show had in hand, made again when the show returns to it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "shell/walk_state.h"

namespace lumio {

inline constexpr size_t kHistoryLength = 100;

struct ShowHistory {
  std::deque<WalkEntry> shown;  // displayed by the live show, newest last
  size_t back = 0;              // steps back from the newest; 0: the live show
  bool redraw = false;          // back changed: the picture it names goes on screen next tick
  bool browsing = false;        // the live show's picture and file below are put aside
  std::optional<WalkEntry> pending;  // the picture the live show had prepared
  std::optional<WalkEntry> parked;   // its multi-picture file in progress, frame = last handled
};

}  // namespace lumio
