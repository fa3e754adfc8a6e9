/*
 * Keeps the first pointer position and compares later squared distances with 100, avoiding square
 * roots.
 */
#include "shell/x11/pointer_anchor.h"

namespace lumio {

bool PointerAnchor::MovedTooFar(int x, int y) {
  if (!set_) {
    set_ = true;
    x_ = x;
    y_ = y;
    return false;
  }
  const long dx = x - x_;
  const long dy = y - y_;
  return dx * dx + dy * dy > 100;
}

}  // namespace lumio
