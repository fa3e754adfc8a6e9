#include "present/display_mode_choice.h"

namespace lumio {

bool IsPresentableDepth(uint32_t bits) { return bits == 16 || bits == 24 || bits == 32; }

void DisplayModeChoice::Offer(const DisplayMode& mode) {
  if (!IsPresentableDepth(mode.bits)) return;
  // Nothing taken yet is an empty rectangle, which every mode covers.
  const uint32_t width = chosen_ ? chosen_->width : 0;
  const uint32_t height = chosen_ ? chosen_->height : 0;
  if (mode.width >= width && mode.height >= height) chosen_ = mode;
}

}  // namespace lumio
