// Vector helpers of the scalers. SSE2 is every x86-64 processor's baseline; AVX2 kernels are
// compiled per function for that target and chosen at run time by the CPU check
// (base/cpu_features.h). Elsewhere the plain loops run.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_SCALER_SIMD 1
#include <immintrin.h>

// Functions that use SSSE3 or AVX2 instructions; called only when the CPU check allows it.
#define LUMIO_SCALER_SSSE3 __attribute__((target("ssse3")))
#define LUMIO_SCALER_AVX2 __attribute__((target("avx2")))
#endif
