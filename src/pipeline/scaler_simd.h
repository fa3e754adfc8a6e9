// Vector helpers of the scalers. SSE2 is every x86-64 processor's baseline; wider kernels are
// compiled per function for that target and chosen at run time by the CPU check
// (base/cpu_features.h). Elsewhere the plain loops run.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_SCALER_SIMD 1
// GCC 12's AVX-512 intrinsics start some results from a self-initialised "undefined" value,
// which its own uninitialised-use check then reports at the header's lines.
#if defined(__clang__)
#include <immintrin.h>
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

// Functions that use SSSE3, AVX2, AVX-512 or AVX-512 VBMI instructions; called only when the CPU
// check allows it.
#define LUMIO_SCALER_SSSE3 __attribute__((target("ssse3")))
#define LUMIO_SCALER_AVX2 __attribute__((target("avx2")))
#define LUMIO_SCALER_AVX512 __attribute__((target("avx512f,avx512bw")))
#define LUMIO_SCALER_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// Small vector helpers that must become part of the kernel that calls them.
#define LUMIO_SCALER_INLINE inline __attribute__((always_inline))
// Kernels whose calls must all be inlined into them.
#define LUMIO_SCALER_FLATTEN __attribute__((flatten))
#endif
