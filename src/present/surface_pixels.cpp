/*
 * Picks the SSSE3 or plain pixel writers by the active CPU level; builds without x86 SIMD have
 * just the plain ones.
 */
#include "present/surface_pixels.h"

#include "base/cpu_features.h"

namespace lumio {

Pack16Kernel ChoosePack16() {
#if defined(LUMIO_X86_SIMD)
  if (ActiveCpuLevel() >= CpuLevel::Ssse3) return PackTo16Ssse3;
#endif
  return PackTo16Plain;
}

Put32Kernel ChoosePut32() {
#if defined(LUMIO_X86_SIMD)
  if (ActiveCpuLevel() >= CpuLevel::Ssse3) return PutInto32Ssse3;
#endif
  return PutInto32Plain;
}

}  // namespace lumio
