// The show's 50 ms clock on the wrapping millisecond tick count. Like a system timer, a tick
// that comes due while the previous one is still running is not repeated: the next one runs at
// once and the period starts again from there.
#pragma once

#include <cstdint>

#include "shell/engine_state.h"

namespace lumio {

// Milliseconds from now until due; 0 when it has come.
inline int MillisecondsUntil(uint32_t due, uint32_t now) {
  const auto ahead = static_cast<int32_t>(due - now);
  return ahead > 0 ? ahead : 0;
}

// When the tick after the one that was due at due runs, seen at now (after that tick ran).
inline uint32_t NextTickDue(uint32_t due, uint32_t now) {
  const uint32_t next = due + kTickPeriodMs;
  return MillisecondsUntil(next, now) > 0 ? next : now;
}

}  // namespace lumio
