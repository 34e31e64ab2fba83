#include "tools/generation/random_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

// GCC 12 takes the placeholder operand inside _mm512_srli_epi32 for an
// uninitialised value (a known false alarm).
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tessalo::random_lanes {

namespace {

#define TESSALO_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline

// Kept one below the generator's state (t = s - 1), the byte RandomBelow(255),
// the high half of 255 s, is the top byte of t - (t >> 8) for every s but 0,
// where it gives 255 instead of 0. 255 is never a correct byte, so
// min(b, b + 1) mends exactly that case. One byte then costs a multiply-add, a
// shift and a subtraction per lane, and one byte permute gathers 32 bytes.
TESSALO_AVX512 __m512i Scaled(__m512i t) {
  return _mm512_sub_epi32(t, _mm512_srli_epi32(t, 8));
}

TESSALO_AVX512 __m512i Step(__m512i t, __m512i multiplier, __m512i increment) {
  return _mm512_add_epi32(_mm512_mullo_epi32(t, multiplier), increment);
}

// The 64 bytes of four vectors of lanes, in lane order.
TESSALO_AVX512 __m512i BytesOf(__m512i a, __m512i b, __m512i c, __m512i d) {
  // Byte 4i+3 of a pair of vectors, i = 0..31, in both halves of the result.
  const __m512i topBytes = _mm512_set_epi8(
      127, 123, 119, 115, 111, 107, 103, 99, 95, 91, 87, 83, 79, 75, 71, 67, 63, 59, 55, 51, 47, 43,
      39, 35, 31, 27, 23, 19, 15, 11, 7, 3, 127, 123, 119, 115, 111, 107, 103, 99, 95, 91, 87, 83,
      79, 75, 71, 67, 63, 59, 55, 51, 47, 43, 39, 35, 31, 27, 23, 19, 15, 11, 7, 3);
  __m512i low = _mm512_permutex2var_epi8(Scaled(a), topBytes, Scaled(b));
  __m512i high = _mm512_permutex2var_epi8(Scaled(c), topBytes, Scaled(d));
  __m512i bytes = _mm512_mask_blend_epi64(0xF0, low, high);
  return _mm512_min_epu8(bytes, _mm512_add_epi8(bytes, _mm512_set1_epi8(1)));
}

TESSALO_AVX512 __m512i LoadBelow(const uint32_t* lanes) {
  return _mm512_sub_epi32(_mm512_loadu_si512(lanes), _mm512_set1_epi32(1));
}

TESSALO_AVX512 void StoreAbove(uint32_t* lanes, __m512i t) {
  _mm512_storeu_si512(lanes, _mm512_add_epi32(t, _mm512_set1_epi32(1)));
}

}  // namespace

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void FillBlocksAvx512(uint8_t* out,
                                                                             size_t blocks,
                                                                             uint32_t* lanes) {
  static_assert(kAvx512Lanes == 8 * 16);
  constexpr Jump jump = JumpBelowOf(kAvx512Lanes);
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(jump.multiplier));
  const __m512i increment = _mm512_set1_epi32(static_cast<int>(jump.increment));
  // Eight named vectors keep every state in a register and enough independent
  // multiplications in flight to hide their latency.
  __m512i t0 = LoadBelow(lanes), t1 = LoadBelow(lanes + 16), t2 = LoadBelow(lanes + 32),
          t3 = LoadBelow(lanes + 48), t4 = LoadBelow(lanes + 64), t5 = LoadBelow(lanes + 80),
          t6 = LoadBelow(lanes + 96), t7 = LoadBelow(lanes + 112);
  for (size_t block = 0; block < blocks; ++block) {
    uint8_t* target = out + block * kAvx512Lanes;
    _mm512_storeu_si512(target, BytesOf(t0, t1, t2, t3));
    _mm512_storeu_si512(target + 64, BytesOf(t4, t5, t6, t7));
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
  StoreAbove(lanes + 16, t1);
  StoreAbove(lanes + 32, t2);
  StoreAbove(lanes + 48, t3);
  StoreAbove(lanes + 64, t4);
  StoreAbove(lanes + 80, t5);
  StoreAbove(lanes + 96, t6);
  StoreAbove(lanes + 112, t7);
}

}  // namespace tessalo::random_lanes
#endif
