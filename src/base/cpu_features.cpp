/*
 * Turns CPUID bits and the register state the operating system enables into one ordered level,
 * computed once in a function-local static. A process-wide atomic cap lies over that fixed result,
 * and each query takes the smaller of the two. Scoped objects lower the cap and later put back the
 * value they found, which affects every thread.
 */
#include "base/cpu_features.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define LUMIO_CPU_X86 1
#endif

namespace lumio {
namespace {

#if LUMIO_CPU_X86
// XCR0: which register states the operating system saves on a context switch.
uint64_t ReadXcr0() {
  uint32_t low = 0;
  uint32_t high = 0;
  // The instruction faults unless the operating system has set OSXSAVE, so Detect tests that bit
  // earlier in the same && chain.
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<uint64_t>(high) << 32) | low;
}

CpuFeatures Detect() {
  CpuFeatures features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
  const bool ssse3 = (ecx & bit_SSSE3) != 0;
  const bool sse41 = ssse3 && (ecx & bit_SSE4_1) != 0;
  const bool osxsave = (ecx & bit_OSXSAVE) != 0;
  const bool avx = (ecx & bit_AVX) != 0;
  bool avx2 = false;
  bool avx512 = false;
  bool vbmi = false;
  unsigned maxLeaf = __get_cpuid_max(0, nullptr);
  // A leaf above the reported maximum can return another leaf's data, so its bits would mean
  // nothing.
  if (maxLeaf >= 7) {
    unsigned a7 = 0, b7 = 0, c7 = 0, d7 = 0;
    __cpuid_count(7, 0, a7, b7, c7, d7);
    features.bmi2 = (b7 & bit_BMI2) != 0;
    // XMM (bit 1) and YMM (bit 2) state must both be enabled by the OS.
    avx2 = sse41 && avx && osxsave && (b7 & bit_AVX2) != 0 && (ReadXcr0() & 6) == 6;
    // Opmask (bit 5) and the upper ZMM halves and registers (bits 6, 7) as well.
    avx512 = avx2 && (b7 & bit_AVX512F) != 0 && (b7 & bit_AVX512BW) != 0 &&
             (ReadXcr0() & 0xE0) == 0xE0;
    vbmi = avx512 && (c7 & bit_AVX512VBMI) != 0;
  }
  // Each flag implies the ones below it, so the first true one from the top wins: AVX2 with
  // AVX-512F but no BW leaves avx512 false and gives Avx2.
  features.level = vbmi     ? CpuLevel::Avx512Vbmi
                   : avx512 ? CpuLevel::Avx512
                   : avx2   ? CpuLevel::Avx2
                   : sse41  ? CpuLevel::Sse41
                   : ssse3  ? CpuLevel::Ssse3
                            : CpuLevel::Sse2;
  return features;
}
#else
CpuFeatures Detect() { return {}; }
#endif

constexpr int kNoCap = 1 << 30;
std::atomic<int> levelCap{kNoCap};

}  // namespace

const CpuFeatures& DetectedCpuFeatures() {
  static const CpuFeatures features = Detect();
  return features;
}

CpuLevel ActiveCpuLevel() {
  const int detected = static_cast<int>(DetectedCpuFeatures().level);
  return static_cast<CpuLevel>(std::min(detected, levelCap.load(std::memory_order_relaxed)));
}

ScopedCpuLevel::ScopedCpuLevel(CpuLevel cap) : previousCap_(levelCap.load()) {
  // Nested caps can only tighten: Avx2 (3) inside Sse41 (2) stores min(3, 2) = 2.
  levelCap.store(std::min(static_cast<int>(cap), previousCap_));
}

// Scopes must end in reverse order of creation, or a stale cap comes back.
ScopedCpuLevel::~ScopedCpuLevel() { levelCap.store(previousCap_); }

const char* CpuLevelName(CpuLevel level) {
  switch (level) {
    case CpuLevel::Sse2: return "SSE2";
    case CpuLevel::Ssse3: return "SSSE3";
    case CpuLevel::Sse41: return "SSE4.1";
    case CpuLevel::Avx2: return "AVX2";
    case CpuLevel::Avx512: return "AVX-512";
    case CpuLevel::Avx512Vbmi: return "AVX-512 VBMI";
  }
  return "?";
}

}  // namespace lumio
