/*
 * Measures each pointer position against the first one seen.
 */
#include "shell/pointer_anchor.h"

namespace lumio {

bool PointerAnchor::MovedTooFar(int x, int y) {
  if (!set_) {
    set_ = true;
    x_ = x;
    y_ = y;
    return false;
  }
  // Widening before the subtraction keeps distant coordinates from overflowing int.
  const long long dx = static_cast<long long>(x) - x_;
  const long long dy = static_cast<long long>(y) - y_;
  // An offset of 6 and 8 gives exactly 100, which is still jitter.
  return dx * dx + dy * dy > kJitterSquared;
}

}  // namespace lumio
