// The keys of a steered show as Windows virtual keys.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/engine_commands.h"

namespace lumio {

inline SteeringKey SteeringKeyOfVirtualKey(WPARAM key) {
  switch (key) {
    case VK_RIGHT:
    case VK_SPACE: return SteeringKey::Next;
    case VK_LEFT: return SteeringKey::Previous;
    case 'P': return SteeringKey::Pause;
    default: return SteeringKey::Other;
  }
}

}  // namespace lumio
