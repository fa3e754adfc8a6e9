// The x86-64 vector routes' common ground. SSE2 is every x86-64 processor's baseline; kernels
// for wider instruction sets are compiled per function for their target and called only when
// the run-time CPU check (base/cpu_features.h) allows it, so one binary runs everywhere.
// Without x86-64, LUMIO_X86_SIMD stays undefined and only the plain loops exist.
#pragma once

#if defined(__SSE2__) && defined(__x86_64__)
#define LUMIO_X86_SIMD 1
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

// Functions that use these instruction sets. Lambdas do not inherit a target, so kernels use
// named helpers carrying the same attribute.
#define LUMIO_TARGET_SSSE3 __attribute__((target("ssse3")))
#define LUMIO_TARGET_SSE41 __attribute__((target("sse4.1")))
#define LUMIO_TARGET_AVX2 __attribute__((target("avx2")))
#define LUMIO_TARGET_AVX512 __attribute__((target("avx512f,avx512bw")))
#define LUMIO_TARGET_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// Small vector helpers that must become part of the kernel that calls them.
#define LUMIO_ALWAYS_INLINE inline __attribute__((always_inline))
// Kernels whose calls must all be inlined into them.
#define LUMIO_FLATTEN __attribute__((flatten))
#endif
