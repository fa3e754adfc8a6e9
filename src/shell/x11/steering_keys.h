// The keys of a steered show as X11 keysyms (the values of X11/keysymdef.h: the front end
// without Xlib names them as numbers). lumio-x11 looks keys up in the unshifted column, so P
// arrives as "p".
#pragma once

#include <cstdint>

#include "shell/engine_commands.h"

namespace lumio {

inline constexpr uint32_t kKeysymSpace = 0x0020;
inline constexpr uint32_t kKeysymP = 0x0070;
inline constexpr uint32_t kKeysymLeft = 0xFF51;
inline constexpr uint32_t kKeysymRight = 0xFF53;

inline SteeringKey SteeringKeyOfKeysym(uint32_t keysym) {
  switch (keysym) {
    case kKeysymRight:
    case kKeysymSpace: return SteeringKey::Next;
    case kKeysymLeft: return SteeringKey::Previous;
    case kKeysymP: return SteeringKey::Pause;
    default: return SteeringKey::Other;
  }
}

}  // namespace lumio
