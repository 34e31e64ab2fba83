#include "tools/generation/random_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace tessalo::random_lanes {

namespace {

#define TESSALO_AVX2 __attribute__((target("avx2"), always_inline)) inline

// The same arithmetic as the AVX-512 path (states kept as t = s - 1, the byte
// is the top byte of t - (t >> 8), min(b, b + 1) mends s = 0), with the top
// bytes shifted down and packed instead of permuted.
TESSALO_AVX2 __m256i Scaled(__m256i t) {
  return _mm256_srli_epi32(_mm256_sub_epi32(t, _mm256_srli_epi32(t, 8)), 24);
}

TESSALO_AVX2 __m256i Step(__m256i t, __m256i multiplier, __m256i increment) {
  return _mm256_add_epi32(_mm256_mullo_epi32(t, multiplier), increment);
}

// The 32 bytes of four vectors of lanes, in lane order.
TESSALO_AVX2 __m256i BytesOf(__m256i a, __m256i b, __m256i c, __m256i d) {
  // packus works inside 128-bit halves; the permute puts the bytes back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(Scaled(a), Scaled(b)),
                                       _mm256_packus_epi32(Scaled(c), Scaled(d)));
  __m256i bytes = _mm256_permutevar8x32_epi32(packed, order);
  return _mm256_min_epu8(bytes, _mm256_add_epi8(bytes, _mm256_set1_epi8(1)));
}

TESSALO_AVX2 __m256i LoadBelow(const uint32_t* lanes) {
  return _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)),
                          _mm256_set1_epi32(1));
}

TESSALO_AVX2 void StoreAbove(uint32_t* lanes, __m256i t) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi32(t, _mm256_set1_epi32(1)));
}

TESSALO_AVX2 void Store(uint8_t* target, __m256i bytes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), bytes);
}

}  // namespace

__attribute__((target("avx2"))) void FillBlocksAvx2(uint8_t* out, size_t blocks, uint32_t* lanes) {
  static_assert(kAvx2Lanes == 8 * 8);
  constexpr Jump jump = JumpBelowOf(kAvx2Lanes);
  const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(jump.multiplier));
  const __m256i increment = _mm256_set1_epi32(static_cast<int>(jump.increment));
  // Eight named vectors keep the states in registers, enough independent
  // multiplications to hide their latency.
  __m256i t0 = LoadBelow(lanes), t1 = LoadBelow(lanes + 8), t2 = LoadBelow(lanes + 16),
          t3 = LoadBelow(lanes + 24), t4 = LoadBelow(lanes + 32), t5 = LoadBelow(lanes + 40),
          t6 = LoadBelow(lanes + 48), t7 = LoadBelow(lanes + 56);
  for (size_t block = 0; block < blocks; ++block) {
    uint8_t* target = out + block * kAvx2Lanes;
    Store(target, BytesOf(t0, t1, t2, t3));
    Store(target + 32, BytesOf(t4, t5, t6, t7));
    t0 = Step(t0, multiplier, increment);
    t1 = Step(t1, multiplier, increment);
    t2 = Step(t2, multiplier, increment);
    t3 = Step(t3, multiplier, increment);
    t4 = Step(t4, multiplier, increment);
    t5 = Step(t5, multiplier, increment);
    t6 = Step(t6, multiplier, increment);
    t7 = Step(t7, multiplier, increment);
  }
  StoreAbove(lanes, t0);
  StoreAbove(lanes + 8, t1);
  StoreAbove(lanes + 16, t2);
  StoreAbove(lanes + 24, t3);
  StoreAbove(lanes + 32, t4);
  StoreAbove(lanes + 40, t5);
  StoreAbove(lanes + 48, t6);
  StoreAbove(lanes + 56, t7);
}

}  // namespace tessalo::random_lanes
#endif
