/*
 * Picks the red-blue swap routine by the active CPU level.
 */
#include "base/rgb_order.h"

#include "base/cpu_features.h"

namespace lumio {

CopyRgbAsBgrKernel ChooseCopyRgbAsBgr() {
#if LUMIO_X86_SIMD
  if (ActiveCpuLevel() >= CpuLevel::Ssse3) return CopyRgbAsBgrSsse3;
#endif
  // Also reached in x86-64 builds when the level is below Ssse3.
  return CopyRgbAsBgr;
}

}  // namespace lumio
