// The transform passes in eight 32-bit lanes.
#include "codecs/jpeg/jpeg_simd.h"
#include "codecs/jpeg/jpeg_transform.h"

#if LUMIO_JPEG_SSE2

namespace lumio {

LUMIO_AVX2 void InverseColumnsAvx2(const int32_t* rows, int32_t* samples) {
  // Row v of the row block is column v of the pass: one vector holds it for all eight x.
  const __m256i t0 = _mm256_slli_epi32(Load8(rows), 3);
  const __m256i t4 = _mm256_slli_epi32(Load8(rows + 32), 3);
  const __m256i s1 = _mm256_srai_epi32(Load8(rows + 8), 11);
  const __m256i s2 = _mm256_srai_epi32(Load8(rows + 16), 11);
  const __m256i s3 = _mm256_srai_epi32(Load8(rows + 24), 11);
  const __m256i s5 = _mm256_srai_epi32(Load8(rows + 40), 11);
  const __m256i s6 = _mm256_srai_epi32(Load8(rows + 48), 11);
  const __m256i s7 = _mm256_srai_epi32(Load8(rows + 56), 11);
  const __m256i a = _mm256_add_epi32(t0, t4);
  const __m256i b = _mm256_sub_epi32(t0, t4);
  const __m256i p = _mm256_add_epi32(Times8(s2, kC2), Times8(s6, kC6));
  const __m256i q = _mm256_sub_epi32(Times8(s2, kC6), Times8(s6, kC2));
  const __m256i e0 = _mm256_add_epi32(a, p);
  const __m256i e3 = _mm256_sub_epi32(a, p);
  const __m256i e1 = _mm256_add_epi32(b, q);
  const __m256i e2 = _mm256_sub_epi32(b, q);
  const __m256i o0 = _mm256_add_epi32(_mm256_add_epi32(Times8(s1, kC1), Times8(s3, kC3)),
                                      _mm256_add_epi32(Times8(s5, kC5), Times8(s7, kC7)));
  const __m256i o1 = _mm256_sub_epi32(_mm256_sub_epi32(Times8(s1, kC3), Times8(s3, kC7)),
                                      _mm256_add_epi32(Times8(s5, kC1), Times8(s7, kC5)));
  const __m256i o2 = _mm256_add_epi32(_mm256_sub_epi32(Times8(s1, kC5), Times8(s3, kC1)),
                                      _mm256_add_epi32(Times8(s5, kC7), Times8(s7, kC3)));
  const __m256i o3 = _mm256_add_epi32(_mm256_sub_epi32(Times8(s1, kC7), Times8(s3, kC5)),
                                      _mm256_sub_epi32(Times8(s5, kC3), Times8(s7, kC1)));
  Store8(samples + 0, _mm256_add_epi32(e0, o0));
  Store8(samples + 56, _mm256_sub_epi32(e0, o0));
  Store8(samples + 8, _mm256_add_epi32(e1, o1));
  Store8(samples + 48, _mm256_sub_epi32(e1, o1));
  Store8(samples + 16, _mm256_add_epi32(e2, o2));
  Store8(samples + 40, _mm256_sub_epi32(e2, o2));
  Store8(samples + 24, _mm256_add_epi32(e3, o3));
  Store8(samples + 32, _mm256_sub_epi32(e3, o3));
}

}  // namespace lumio

#endif
