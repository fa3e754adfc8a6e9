// The display mode a desktop of fewer than 16 bits per pixel is switched to, chosen while the
// driver lists its modes.
#pragma once

#include <optional>

#include "present/direct_draw_device.h"

namespace lumio {

// Takes the first mode of 16, 24 or 32 bits offered; a later one of those depths replaces it
// when its width and its height are both at least those of the mode taken so far. The choice
// is thus the last of a chain of ever larger modes: in practice the largest, and of equal sizes
// the one listed later.
class DisplayModeChoice {
 public:
  void Offer(const DisplayMode& mode);
  // The mode taken, or nothing when no mode of 16 bits or more was offered.
  const std::optional<DisplayMode>& Chosen() const { return chosen_; }

 private:
  std::optional<DisplayMode> chosen_;
};

// Depths the presenter converts pictures into.
bool IsPresentableDepth(uint32_t bits);

}  // namespace lumio
