/*
 * Produces the bytes of repeated NextRandomBelow(state, 255) draws in three parts: scalar draws up
 * to the first 64-byte boundary, then blocks in which each lane jumps ahead by the lane count,
 * then scalar draws for the tail. The lanes start at consecutive states, so byte j of each block
 * comes from lane j. Which paths can run, and the fastest of them, are each worked out once and
 * cached in statics.
 */
#include "tools/generation/random_fill.h"

#include <cstdint>

#include "base/random_generator.h"
#include "tools/generation/random_lanes.h"

namespace tessalo {

namespace {

using namespace random_lanes;

constexpr int kPortableLanes = 64;
// Vector stores start on a cache line.
constexpr uintptr_t kLineBytes = 64;

// The multiplier's inverse modulo 2^32 (it is odd), to step a state back.
constexpr uint32_t InverseOf(uint32_t odd) {
  uint32_t inverse = odd;
  for (int i = 0; i < 5; ++i) {
    // Each Newton step doubles the correct low bits; an odd number is its own inverse modulo 8, so
    // 3 correct bits grow to 48, covering all 32.
    inverse *= 2u - odd * inverse;
  }
  return inverse;
}
constexpr uint32_t kInverseMultiplier = InverseOf(kMultiplier);
static_assert(kInverseMultiplier * kMultiplier == 1u);

// The high 32 bits of state * 255 with 32-bit operations only:
// state * 255 = (state >> 24) * 2^32 + (state << 8) - state.
inline uint32_t ByteOf(uint32_t state) {
  // The borrow is 1 exactly when (state << 8) - state wraps below zero, which lowers the high part
  // by one.
  return (state >> 24) - ((state << 8) < state ? 1u : 0u);
}

// Plain 32-bit arithmetic over independent lanes, which the compiler vectorises.
void FillBlocksPortable(uint8_t* out, size_t blocks, uint32_t* lanes) {
  constexpr Jump jump = JumpOf(kPortableLanes);
  for (size_t block = 0; block < blocks; ++block) {
    uint8_t* target = out + block * kPortableLanes;
    for (int j = 0; j < kPortableLanes; ++j) {
      target[j] = static_cast<uint8_t>(ByteOf(lanes[j]));
      // The byte is taken before the step, then the lane jumps ahead kPortableLanes draws to its
      // byte in the next block.
      lanes[j] = lanes[j] * jump.multiplier + jump.increment;
    }
  }
}

int LanesOf(TFillPath path) {
  switch (path) {
    case TFillPath::Avx2:
      return kAvx2Lanes;
    case TFillPath::Avx512:
      return kAvx512Lanes;
    case TFillPath::Portable:
      break;
  }
  return kPortableLanes;
}

void FillBlocks(TFillPath path, uint8_t* out, size_t blocks, uint32_t* lanes) {
#if defined(__x86_64__)
  if (path == TFillPath::Avx512) {
    return FillBlocksAvx512(out, blocks, lanes);
  }
  if (path == TFillPath::Avx2) {
    return FillBlocksAvx2(out, blocks, lanes);
  }
#endif
  FillBlocksPortable(out, blocks, lanes);
}

void FillScalar(uint8_t* out, size_t count, uint32_t& state) {
  for (size_t i = 0; i < count; ++i) {
    out[i] = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
}

}  // namespace

bool CanUseFillPath(TFillPath path) {
#if defined(__x86_64__)
  // The run-time library's checks include the system's saving of the wide registers.
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  static const bool avx512 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
  }();
  switch (path) {
    case TFillPath::Avx2:
      return avx2;
    case TFillPath::Avx512:
      return avx512;
    case TFillPath::Portable:
      break;
  }
#endif
  // Off x86-64, only the portable path is reported as runnable.
  return path == TFillPath::Portable;
}

TFillPath FastestFillPath() {
  static const TFillPath fastest = CanUseFillPath(TFillPath::Avx512) ? TFillPath::Avx512
                                   : CanUseFillPath(TFillPath::Avx2) ? TFillPath::Avx2
                                                                     : TFillPath::Portable;
  return fastest;
}

const char* FillPathName(TFillPath path) {
  switch (path) {
    case TFillPath::Avx2:
      return "AVX2";
    case TFillPath::Avx512:
      return "AVX-512";
    case TFillPath::Portable:
      break;
  }
  return "portable";
}

void FillRandomBytes(uint8_t* out, size_t count, uint32_t& state) {
  FillRandomBytesOn(FastestFillPath(), out, count, state);
}

void FillRandomBytesOn(TFillPath path, uint8_t* out, size_t count, uint32_t& state) {
  // An out lying 40 bytes into its cache line gives head 24; an aligned out gives 0 because of the
  // outer modulo.
  size_t head = (kLineBytes - reinterpret_cast<uintptr_t>(out) % kLineBytes) % kLineBytes;
  if (head > count) {
    head = count;
  }
  FillScalar(out, head, state);
  size_t laneCount = static_cast<size_t>(LanesOf(path));
  size_t blocks = (count - head) / laneCount;
  if (blocks > 0) {
    uint32_t lanes[kAvx512Lanes];
    uint32_t s = state;
    for (size_t j = 0; j < laneCount; ++j) {
      // Lane j starts at the state after j + 1 draws, which is the draw for byte head + j.
      s = s * kMultiplier + kIncrement;
      lanes[j] = s;
    }
    FillBlocks(path, out + head, blocks, lanes);
    // Lane 0 now holds the draw after the last block byte: step back once.
    state = (lanes[0] - kIncrement) * kInverseMultiplier;
  }
  size_t done = head + blocks * laneCount;
  // Fills the 0 to laneCount - 1 bytes left, continuing from the restored state.
  FillScalar(out + done, count - done, state);
}

}  // namespace tessalo
