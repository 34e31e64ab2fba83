#include "tools/generation/random_fill.h"

#include "base/random_generator.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tessalo {

namespace {

constexpr uint32_t kMultiplier = 134775813u;
constexpr uint32_t kIncrement = 1u;
// Independent lanes break the one-multiply-per-byte dependency chain: lane j
// runs the same sequence kLanes draws ahead each time. Plain 32-bit arithmetic,
// so the compiler vectorises it.
constexpr int kLanes = 64;

struct Jump {
  uint32_t multiplier;
  uint32_t increment;
};

// The step that advances a state by `steps` draws at once.
constexpr Jump JumpOf(int steps) {
  Jump jump{1u, 0u};
  for (int i = 0; i < steps; ++i) {
    jump = {jump.multiplier * kMultiplier, jump.increment * kMultiplier + kIncrement};
  }
  return jump;
}

// The multiplier's inverse modulo 2^32 (it is odd), to step a state back.
constexpr uint32_t InverseOf(uint32_t odd) {
  uint32_t inverse = odd;
  for (int i = 0; i < 5; ++i) {
    inverse *= 2u - odd * inverse;
  }
  return inverse;
}
constexpr uint32_t kInverseMultiplier = InverseOf(kMultiplier);
static_assert(kInverseMultiplier * kMultiplier == 1u);

// The high 32 bits of state * 255 with 32-bit operations only:
// state * 255 = (state >> 24) * 2^32 + (state << 8) - state.
inline uint32_t ByteOf(uint32_t state) { return (state >> 24) - ((state << 8) < state ? 1u : 0u); }

// Writes `blocks` blocks of kLanes bytes; the lanes move on to the next draws.
__attribute__((always_inline)) inline void FillBlocksBody(uint8_t* out, size_t blocks,
                                                          uint32_t* lanes) {
  constexpr Jump jump = JumpOf(kLanes);
  for (size_t block = 0; block < blocks; ++block) {
    uint8_t* target = out + block * kLanes;
    for (int j = 0; j < kLanes; ++j) {
      target[j] = static_cast<uint8_t>(ByteOf(lanes[j]));
      lanes[j] = lanes[j] * jump.multiplier + jump.increment;
    }
  }
}

void FillBlocksBaseline(uint8_t* out, size_t blocks, uint32_t* lanes) {
  FillBlocksBody(out, blocks, lanes);
}

#if defined(__x86_64__)
#define TESSALO_AVX2 __attribute__((target("avx2"), always_inline)) inline

// The byte of each of eight lanes (ByteOf, with the unsigned comparison done
// on sign-flipped values); the lanes then jump to their next draws.
TESSALO_AVX2 __m256i DrawEight(__m256i& state, __m256i multiplier, __m256i increment) {
  const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
  __m256i high = _mm256_srli_epi32(state, 24);
  __m256i low = _mm256_slli_epi32(state, 8);
  __m256i borrow =
      _mm256_cmpgt_epi32(_mm256_xor_si256(state, sign), _mm256_xor_si256(low, sign));
  state = _mm256_add_epi32(_mm256_mullo_epi32(state, multiplier), increment);
  return _mm256_add_epi32(high, borrow);
}

TESSALO_AVX2 __m256i LoadEight(const uint32_t* lanes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
}

TESSALO_AVX2 void StoreEight(void* target, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), value);
}

__attribute__((target("avx2"))) void FillBlocksAvx2(uint8_t* out, size_t blocks,
                                                    uint32_t* lanes) {
  static_assert(kLanes == 64);
  constexpr Jump jump = JumpOf(kLanes);
  const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(jump.multiplier));
  const __m256i increment = _mm256_set1_epi32(static_cast<int>(jump.increment));
  // packus works inside 128-bit halves; this puts 32 bytes back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  // Eight named vectors keep the states in registers, enough independent
  // multiplications to hide their latency.
  __m256i s0 = LoadEight(lanes), s1 = LoadEight(lanes + 8), s2 = LoadEight(lanes + 16),
          s3 = LoadEight(lanes + 24), s4 = LoadEight(lanes + 32), s5 = LoadEight(lanes + 40),
          s6 = LoadEight(lanes + 48), s7 = LoadEight(lanes + 56);
  for (size_t block = 0; block < blocks; ++block) {
    __m256i b0 = DrawEight(s0, multiplier, increment);
    __m256i b1 = DrawEight(s1, multiplier, increment);
    __m256i b2 = DrawEight(s2, multiplier, increment);
    __m256i b3 = DrawEight(s3, multiplier, increment);
    __m256i b4 = DrawEight(s4, multiplier, increment);
    __m256i b5 = DrawEight(s5, multiplier, increment);
    __m256i b6 = DrawEight(s6, multiplier, increment);
    __m256i b7 = DrawEight(s7, multiplier, increment);
    __m256i low =
        _mm256_packus_epi16(_mm256_packus_epi32(b0, b1), _mm256_packus_epi32(b2, b3));
    __m256i high =
        _mm256_packus_epi16(_mm256_packus_epi32(b4, b5), _mm256_packus_epi32(b6, b7));
    StoreEight(out + block * kLanes, _mm256_permutevar8x32_epi32(low, order));
    StoreEight(out + block * kLanes + 32, _mm256_permutevar8x32_epi32(high, order));
  }
  StoreEight(lanes, s0);
  StoreEight(lanes + 8, s1);
  StoreEight(lanes + 16, s2);
  StoreEight(lanes + 24, s3);
  StoreEight(lanes + 32, s4);
  StoreEight(lanes + 40, s5);
  StoreEight(lanes + 48, s6);
  StoreEight(lanes + 56, s7);
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

}  // namespace

void FillRandomBytes(uint8_t* out, size_t count, uint32_t& state) {
  size_t blocks = count / kLanes;
  size_t done = 0;
  if (blocks > 0) {
    uint32_t lanes[kLanes];
    uint32_t s = state;
    for (int j = 0; j < kLanes; ++j) {
      s = s * kMultiplier + kIncrement;
      lanes[j] = s;
    }
#if defined(__x86_64__)
    HasAvx2() ? FillBlocksAvx2(out, blocks, lanes) : FillBlocksBaseline(out, blocks, lanes);
#else
    FillBlocksBaseline(out, blocks, lanes);
#endif
    // Lane 0 now holds the draw after the last byte written: step back once.
    state = (lanes[0] - kIncrement) * kInverseMultiplier;
    done = blocks * kLanes;
  }
  for (size_t i = done; i < count; ++i) {
    out[i] = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
}

}  // namespace tessalo
