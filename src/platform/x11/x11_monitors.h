// The monitors of an X screen, as Xinerama (when the server runs it) or RandR report them.
#pragma once

#include <vector>

#include "platform/rect.h"
#include "platform/x11/x11_window.h"

namespace lumio {

// The monitors in root-window coordinates, the primary first: Xinerama's screens when it is
// active (its first screen is the primary), otherwise RandR's monitors (its primary first);
// empty when neither answers.
std::vector<Rect> ListX11Monitors(const NativeWindow& window);

}  // namespace lumio
