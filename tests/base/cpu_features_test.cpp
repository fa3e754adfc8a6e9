/*
 * Compares the detected CPU level with the compiler's builtins, then checks that a ScopedCpuLevel
 * lowers the active level for its lifetime. Caps nest on the stack, so they are undone in reverse
 * order and each restores the level it found.
 */
#include "base/cpu_features.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace lumio {
namespace {

#if defined(__x86_64__)
// The compiler's own detection (libgcc, which also asks the OS about YMM state) must agree.
TEST(CpuFeatures, AgreesWithTheCompilersDetection) {
  __builtin_cpu_init();
  const CpuFeatures& f = DetectedCpuFeatures();
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  const bool vbmi = avx512 && __builtin_cpu_supports("avx512vbmi");
  // The highest match wins, so the order of the tests matters. A CPU with AVX-512F but without
  // AVX-512BW counts as Avx2, because the Avx512 level needs both.
  const CpuLevel expected = vbmi                               ? CpuLevel::Avx512Vbmi
                            : avx512                           ? CpuLevel::Avx512
                            : __builtin_cpu_supports("avx2")   ? CpuLevel::Avx2
                            : __builtin_cpu_supports("sse4.1") ? CpuLevel::Sse41
                            : __builtin_cpu_supports("ssse3")  ? CpuLevel::Ssse3
                                                               : CpuLevel::Sse2;
  EXPECT_EQ(f.level, expected) << CpuLevelName(f.level);
  EXPECT_EQ(f.bmi2, __builtin_cpu_supports("bmi2") != 0);
  std::printf("detected: %s%s\n", CpuLevelName(f.level), f.bmi2 ? " + BMI2" : "");
}
#endif

TEST(CpuFeatures, ScopedLevelCapsNestsAndRestores) {
  const CpuLevel detected = DetectedCpuFeatures().level;
  EXPECT_EQ(ActiveCpuLevel(), detected);
  {
    ScopedCpuLevel outer(CpuLevel::Ssse3);
    // The machine itself may be below SSSE3, and a cap does not raise the level, so the expected
    // value is the lower of the two.
    const CpuLevel capped = detected < CpuLevel::Ssse3 ? detected : CpuLevel::Ssse3;
    EXPECT_EQ(ActiveCpuLevel(), capped);
    {
      // A cap above the current one changes nothing; below it lowers the level.
      ScopedCpuLevel higher(CpuLevel::Avx2);
      EXPECT_EQ(ActiveCpuLevel(), capped);
      ScopedCpuLevel lower(CpuLevel::Sse2);
      EXPECT_EQ(ActiveCpuLevel(), CpuLevel::Sse2);
    }
    EXPECT_EQ(ActiveCpuLevel(), capped);
  }
  EXPECT_EQ(ActiveCpuLevel(), detected);
}

}  // namespace
}  // namespace lumio
