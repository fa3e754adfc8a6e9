// The one run-time check of the processor's vector features, made once per process. Code with
// wider kernels (JPEG transform and output, scalers) asks ActiveCpuLevel() which route to take;
// one binary then runs on every x86-64 processor, the mingw-w64 build included. SSE2 is always
// there on x86-64; AVX2 counts only when the operating system also saves the YMM registers,
// AVX-512 only when it saves the mask and ZMM registers too.
//
// Tests lower the level with ScopedCpuLevel to run every route and compare them byte for byte.
#pragma once

namespace lumio {

// Ordered: each level includes the ones below it.
enum class CpuLevel : int {
  Sse2 = 0,   // x86-64 baseline (and the only level elsewhere)
  Ssse3 = 1,  // byte shuffles
  Sse41 = 2,  // 32-bit multiplies, blends, widening loads
  Avx2 = 3,   // 256-bit integer vectors (with OS support for YMM state)
  Avx512 = 4, // 512-bit integer vectors: AVX-512 F and BW (with OS support for ZMM state)
  Avx512Vbmi = 5,  // and VBMI: byte permutes and bit-field picks across a whole register
};

// The highest level, for tests that run every route.
inline constexpr CpuLevel kTopCpuLevel = CpuLevel::Avx512Vbmi;

struct CpuFeatures {
  CpuLevel level = CpuLevel::Sse2;
  bool bmi2 = false;  // shlx/shrx/bzhi: shifts by a register without flags
};

// What the processor and the operating system support, detected on first call.
const CpuFeatures& DetectedCpuFeatures();

// The level kernels should use: the detected one, or lower while a ScopedCpuLevel is alive.
CpuLevel ActiveCpuLevel();

// Caps the active level at `cap` (never raises it above what was detected) for its lifetime.
class ScopedCpuLevel {
 public:
  explicit ScopedCpuLevel(CpuLevel cap);
  ~ScopedCpuLevel();
  ScopedCpuLevel(const ScopedCpuLevel&) = delete;
  ScopedCpuLevel& operator=(const ScopedCpuLevel&) = delete;

 private:
  int previousCap_;
};

const char* CpuLevelName(CpuLevel level);

}  // namespace lumio
